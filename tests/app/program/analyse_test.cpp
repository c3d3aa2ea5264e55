// kwo --analyse run as the real program: its lines, their numbers and its
// statuses.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "document/numtext.h"
#include "study.h"

namespace {

// Runs the built program as a child process and checks its exit status, tab-separated output and
// error text. Tests write small documents through the fixture, pass their paths to Analyse, and
// compare the TRun it returns.
struct TRun {
  int Status = -1;
  QStringList Lines;
  QString Errors;
};

TRun Analyse(const QStringList& arguments) {
  QProcess kwo;
  kwo.start(QStringLiteral(KWO_BINARY), arguments);
  EXPECT_TRUE(kwo.waitForFinished(60000));
  TRun run;
  run.Status = kwo.exitCode();
  // The empty piece after the final newline is dropped, so Lines.size() counts results; blank
  // lines go unnoticed too.
  run.Lines = QString::fromUtf8(kwo.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  run.Errors = QString::fromUtf8(kwo.readAllStandardError());
  return run;
}

class AnalyseTest : public testing::Test {
 protected:
  QString Document(const char* text) {
    // The counter gives 1.kwo, 2.kwo and so on, so a test can hold several documents at once.
    // QFile's destructor flushes and closes the file before the path is used.
    QString path = dir_.filePath(QString::number(++count_) + ".kwo");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

 private:
  QTemporaryDir dir_;
  int count_ = 0;
};

TEST_F(AnalyseTest, WritesEachResultOnALineWithShortestNumbers) {
  TRun run = Analyse({"--analyse", Document("[kwo]\ny1=X^2-2\ny2=1/X\ny3=1\nxmin=-3\nxmax=3\n")});
  ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
  // Y1 crosses zero at ±√2 with its minimum at 0. X^2-2=1/X has roots -1, about -0.618 and 1.618;
  // X^2-2=1 gives ±√3; 1/X=1 gives 1.
  const QStringList expected = {"zéro\tY1", "minimum\tY1", "zéro\tY1", "discontinuité\tY2", "palier\tY3",
                                "intersection\tY1 Y2", "intersection\tY1 Y2", "intersection\tY1 Y2",
                                "intersection\tY1 Y3", "intersection\tY1 Y3", "intersection\tY2 Y3"};
  ASSERT_EQ(run.Lines.size(), expected.size()) << run.Lines.join('\n').toStdString();
  for (int i = 0; i < run.Lines.size(); ++i) {
    const QStringList fields = run.Lines[i].split('\t');
    ASSERT_EQ(fields.size(), 6) << run.Lines[i].toStdString();
    EXPECT_TRUE(run.Lines[i].startsWith(expected[i])) << run.Lines[i].toStdString();
    for (int f = 2; f < 6; ++f) {
      arith::Real48 value;
      ASSERT_TRUE(StrToReal(fields[f], value)) << fields[f].toStdString();
      // Parsing a field and formatting it again must give the same text, which rejects superfluous
      // digits.
      EXPECT_EQ(QString::fromStdString(study::ShortestText(value)), fields[f]);
    }
  }
  EXPECT_EQ(run.Lines[0].split('\t')[2], "-1.414213562373");
  EXPECT_EQ(run.Lines[1].split('\t').mid(2, 2), (QStringList{"0", "-2"}));
}

TEST_F(AnalyseTest, TakesTheIntervalGiven) {
  // From 0.5 to 7, SIN has its maximum near 1.571, zeros near 3.142 and 6.283, and minimum near
  // 4.712; the zero at 0 falls outside.
  TRun run = Analyse({"--analyse", Document("[kwo]\ny1=SIN(X)\n"), "--from", "0.5", "--to", "7"});
  ASSERT_EQ(run.Status, 0);
  QStringList kinds;
  for (const QString& line : run.Lines) kinds << line.section('\t', 0, 0);
  EXPECT_EQ(kinds, (QStringList{"maximum", "zéro", "minimum", "zéro"}));
}

TEST_F(AnalyseTest, StatusesAndMessages) {
  // Status 1 goes with a document that cannot be read or has a bad formula, 2 with wrong
  // arguments.
  struct {
    QStringList Arguments;
    int Status;
    bool Message;
  } cases[] = {
      {{"--analyse", Document("[kwo]\n")}, 0, false},  // nothing to study
      {{"--analyse", "/nonexistent/doc.kwo"}, 1, true},
      {{"--analyse", Document("[kwo]\ny1=SIN(X\n")}, 1, true},
      {{"--analyse", Document("not a document")}, 1, true},
      {{"--analyse"}, 2, true},
      {{"--analyse", Document("[kwo]\ny1=X\n"), "--from", "un"}, 2, true},
      {{"--from", "1", Document("[kwo]\ny1=X\n")}, 2, true},
      {{"--analyse", "--export-png", "a.png", Document("[kwo]\ny1=X\n")}, 2, true},
  };
  for (const auto& c : cases) {
    TRun run = Analyse(c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments.join(' ').toStdString();
    EXPECT_EQ(!run.Errors.isEmpty(), c.Message) << run.Errors.toStdString();
  }
}

TEST(AnalyseHelp, NamesTheOptions) {
  TRun run = Analyse({"--help"});
  for (const char* option : {"--analyse", "--from <A>", "--to <B>"})
    EXPECT_TRUE(run.Lines.join('\n').contains(option)) << option;
}

}  // namespace
