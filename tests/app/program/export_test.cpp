// The command line: the start document, and --export-png run as the real
// program without a display, checked against the window's own pictures.
#include "program/export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTemporaryDir>
#include <QSvgRenderer>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zorvel.h>

#include <functional>
#include <iostream>

#include "document/document.h"
#include "formfixture.h"
#include "specialfiles.h"
#include "window/clipboard.h"
#include "window/startwindow.h"

namespace {

const QString kExamples = QStringLiteral(KWO_EXAMPLES);

QString Example(const char* name) { return QDir(kExamples).filePath(name); }

TEST(CommandLine, Parse) {
  using Kind = TPictureKind;
  struct Case {
    QStringList arguments;
    bool run;
    int status;
    QString document, file;
    Kind kind;
    QSize size;
    int scale;
    bool mono;
  };
  const Case cases[] = {
      {{}, true, 0, "", "", Kind::Png, QSize(), 1, false},
      {{"doc.kwo"}, true, 0, "doc.kwo", "", Kind::Png, QSize(), 1, false},
      {{"--export-png", "a.png", "--size", "300x200", "--mono", "d.kwo"}, true, 0, "d.kwo", "a.png", Kind::Png,
       QSize(300, 200), 1, true},
      {{"--export-png=a.png", "--size=7X9"}, true, 0, "", "a.png", Kind::Png, QSize(7, 9), 1, false},
      {{"--export-png", "-", "--scale", "3"}, true, 0, "", "-", Kind::Png, QSize(), 3, false},
      {{"--export-png", "a.png", "--scale=1"}, true, 0, "", "a.png", Kind::Png, QSize(), 1, false},
      {{"--export-svg", "a.svg", "--mono", "d.kwo"}, true, 0, "d.kwo", "a.svg", Kind::Svg, QSize(), 1, true},
      {{"--export-pdf", "-", "--size", "20x30"}, true, 0, "", "-", Kind::Pdf, QSize(20, 30), 1, false},
      {{"--help"}, false, 0, "", "", Kind::Png, QSize(), 1, false},
      {{"-v"}, false, 0, "", "", Kind::Png, QSize(), 1, false},
      {{"--zoom"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--export-png"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--export-svg", ""}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--mono", "d.kwo"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--scale", "2"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--export-png", "a.png", "--size", "300"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"doc.kwo", "autre.kwo"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--export-png", "a.png", "doc.kwo", "autre.kwo"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--export-png", "a.png", "--export-pdf", "a.pdf"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      {{"--export-svg", "a.svg", "--scale", "2"}, false, 2, "", "", Kind::Png, QSize(), 1, false},
      // Qt's own options, with their values, are Qt's.
      {{"-platform", "xcb", "-reverse", "--style=fusion", "-stylesheet", "s.qss", "doc.kwo"}, true, 0, "doc.kwo", "",
       Kind::Png, QSize(), 1, false},
      {{"--display", ":1", "-widgetcount", "-qwindowtitle", "T", "--export-svg", "a.svg", "--size", "9x9"}, true, 0,
       "", "a.svg", Kind::Svg, QSize(9, 9), 1, false},
      {{"-platform"}, true, 0, "", "", Kind::Png, QSize(), 1, false},
      {{"--", "-reverse"}, true, 0, "-reverse", "", Kind::Png, QSize(), 1, false},
  };
  for (const Case& c : cases) {
    TStartOptions options;
    int status = -1;
    const bool run = ParseCommandLine(QStringList{"kwo"} + c.arguments, options, &status);
    const std::string name = c.arguments.join(' ').toStdString();
    EXPECT_EQ(run, c.run) << name;
    EXPECT_EQ(status, c.status) << name;
    if (!run) continue;
    EXPECT_EQ(options.Document, c.document) << name;
    EXPECT_EQ(options.ExportFile, c.file) << name;
    EXPECT_EQ(options.ExportKind, c.kind) << name;
    EXPECT_EQ(options.Size, c.size) << name;
    EXPECT_EQ(options.Scale, c.scale) << name;
    EXPECT_EQ(options.Mono, c.mono) << name;
  }
}

// Every value of --scale but the whole numbers 1 to 4 is refused.
TEST(CommandLine, ScaleIsAWholeNumberFromOneToFour) {
  const struct { const char* text; int scale; } cases[] = {
      {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"0", 0}, {"5", 0},
      {"-1", 0}, {"+2", 0}, {"2.0", 0}, {" 2", 0}, {"deux", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    TStartOptions options;
    int status = -1;
    EXPECT_EQ(ParseCommandLine({"kwo", "--export-png", "a.png", "--scale", c.text}, options, &status), c.scale != 0)
        << c.text;
    EXPECT_EQ(status, c.scale != 0 ? 0 : 2) << c.text;
    if (c.scale != 0) {
      EXPECT_EQ(options.Scale, c.scale) << c.text;
    }
  }
}

TEST(CommandLine, ParseSize) {
  const struct { const char* text; QSize size; } cases[] = {
      {"300x200", QSize(300, 200)}, {"1X1", QSize(1, 1)},   {"32766x2", QSize(32766, 2)},
      {"0x10", QSize()},            {"10x0", QSize()},      {"32767x1", QSize()},
      {"-3x4", QSize()},            {"+3x4", QSize()},      {"3 x4", QSize()},
      {"3x", QSize()},              {"x3", QSize()},        {"3x4x5", QSize()},
      {"", QSize()},                {"trois", QSize()},
  };
  for (const auto& c : cases) {
    QSize size;
    EXPECT_EQ(ParseSize(c.text, size), c.size.isValid()) << c.text;
    if (c.size.isValid()) {
      EXPECT_EQ(size, c.size) << c.text;
    }
  }
}

// Notes what the paint box holds when it is first painted.
class FirstPaint : public QObject {
 public:
  FirstPaint(TFormKwo& form) : form(form) { form.PaintBox->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      text = form.FormulaTexts[1];
      handle = form.FormulaHandles[1];
    }
    return false;
  }
  TFormKwo& form;
  bool painted = false;
  std::string text;
  FormulaHandle handle = 0;
};

TEST(CommandLine, StartDocumentIsThereAtTheFirstPainting) {
  TFormKwo form;
  FirstPaint first(form);
  TStartOptions options;
  options.Document = Example("sinus-parabole.kwo");
  StartWindow(form, options);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.painted; }));
  EXPECT_EQ(first.text, "SIN(X)");
  EXPECT_NE(first.handle, 0);
}

TEST(CommandLine, MissingStartDocumentGivesAnEmptyDocument) {
  TFormKwo form;
  form.ShowMessage = [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); };
  TStartOptions options;
  options.Document = "/nonexistent/doc.kwo";
  StartWindow(form, options);
  EXPECT_TRUE(form.isVisible());
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(form.FormulaHandles[slot], 0);
}

// "kwo f.kwo" with a FIFO: the window shows an empty document at once.
TEST(CommandLine, FifoStartDocumentIsNotWaitedOn) {
  QTemporaryDir dir;
  TFormKwo form;
  TStartOptions options;
  options.Document = QDir(dir.path()).filePath("fifo.kwo");
  ASSERT_EQ(mkfifo(QFile::encodeName(options.Document).constData(), 0666), 0);
  EXPECT_FALSE(special_files::WaitedOn(options.Document, [&] { StartWindow(form, options); }));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.FormulaHandles[1], 0);
}

// Runs the real program with no display at all.
class ExportTest : public FormTest {
 protected:
  struct Run {
    int status;
    QString errors;
    QByteArray output;
  };

  // `address_space`: the limit of the program's virtual memory, in bytes.
  Run Kwo(const QStringList& arguments, rlim_t address_space = RLIM_INFINITY) {
    return Kwo(arguments, [address_space] {
      const rlimit limit{address_space, address_space};
      setrlimit(RLIMIT_AS, &limit);
    });
  }

  // The test's environment without any display.
  static QProcessEnvironment NoDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
    return environment;
  }

  // `prepare` runs in the child before the program starts.
  Run Kwo(const QStringList& arguments, const std::function<void()>& prepare) {
    QProcess kwo;
    kwo.setProcessEnvironment(NoDisplay());
    kwo.setChildProcessModifier(prepare);
    kwo.start(QStringLiteral(KWO_BINARY), arguments);
    EXPECT_TRUE(kwo.waitForFinished(60000));
    return {kwo.exitStatus() == QProcess::NormalExit ? kwo.exitCode() : -1,
            QString::fromLocal8Bit(kwo.readAllStandardError()), kwo.readAllStandardOutput()};
  }

  QString Output(const char* name = "picture.png") const { return QDir(dir.path()).filePath(name); }

  // A file of those bytes, made or replaced.
  static void WriteBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  static QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

  // The window showing `document` in a paint box of that size.
  void ShowInWindow(const QString& document, QSize size) {
    SetClientSize(size.width(), size.height());
    form.LoadDocumentFile(document);
  }

  QTemporaryDir dir;
};

TEST_F(ExportTest, PictureIsTheWindowsOwn) {
  for (const char* example : {"sinus-parabole.kwo", "quatre-courbes.kwo", "asymptotes.kwo", "accents.kwo"}) {
    const Run run = Kwo({"--export-png", Output(), "--size", "320x240", Example(example)});
    ASSERT_EQ(run.status, 0) << example << ": " << run.errors.toStdString();
    ShowInWindow(Example(example), QSize(320, 240));
    const QImage exported(Output());
    ASSERT_EQ(exported.size(), QSize(320, 240)) << example;
    EXPECT_EQ(Rgb(exported), Picture()) << example;
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(ExportTest, MonoPictureIsTheClipboardsOwn) {
  const QString example = Example("quatre-courbes.kwo");  // bold and colours on
  ASSERT_EQ(Kwo({"--export-png", Output(), "--mono", "--size", "300x200", example}).status, 0);
  ShowInWindow(example, QSize(300, 200));
  const QImage exported(Output());
  EXPECT_EQ(exported.depth(), 1);
  EXPECT_EQ(Rgb(exported), Rgb(MonoPicture(form)));
}

TEST_F(ExportTest, DefaultSizeIsThePaintBoxAtStart) {
  ASSERT_EQ(Kwo({"--export-png", Output()}).status, 0);
  TFormKwo fresh;
  EXPECT_EQ(QImage(Output()).size(), fresh.PaintBox->size());
}

TEST_F(ExportTest, VersionIsTheProgramsAndThePackages) {
  const Run run = Kwo({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(QString::fromLocal8Bit(run.output),
            QStringLiteral("KWO version 1.2b (paquet %1.%2.%3)\n")
                .arg(ZORVEL_VERSION_MAJOR).arg(ZORVEL_VERSION_MINOR).arg(ZORVEL_VERSION_PATCH));
  EXPECT_EQ(run.errors, QString());
}

TEST_F(ExportTest, ErrorsGoToStandardErrorWithAFailureStatus) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
  const struct { QStringList arguments; const char* error; } cases[] = {
      {{"--export-png", Output(), "/nonexistent/doc.kwo"},
       "impossible de lire le document « /nonexistent/doc.kwo » : fichier ou dossier introuvable."},
      {{"--export-png", Output(), dir.path()}, "impossible de lire le document"},
      {{"--export-png", Output(), Example("../app/icons/kwo-32.png")}, "n'est pas un document KWO."},
      {{"--export-png", Output("missing/picture.png")}, "impossible d'écrire l'image"},
      {{"--export-png", Output("folder.png")}, "impossible d'écrire l'image"},
      {{"--export-png", Output(), "--size", "0x200"}, "taille invalide"},
      {{"--export-png", Output(), "--size", "20000x20000"}, "image trop grande"},
  };
  for (const auto& c : cases) {
    const Run run = Kwo(c.arguments);
    const std::string name = c.arguments.join(' ').toStdString();
    EXPECT_NE(run.status, 0) << name;
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.error))) << name << ": " << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Output())) << name;
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"folder.png"});
}

unsigned Mode(const QString& fileName) {
  struct stat status;
  return stat(QFile::encodeName(fileName).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A picture replaces the old file whole, as documents are saved: the old
// file's permissions are kept, a symbolic link leads to the file replaced,
// a new file takes the permissions any new file gets; nothing else is left.
TEST_F(ExportTest, PictureReplacesTheOldFileKeepingItsPermissions) {
  const QString old_file = Output("old.png"), link = Output("link.png"), new_file = Output("new.png");
  const QString usual = Output("usual");
  for (const QString& name : {old_file, usual}) {
    WriteBytes(name, "old");
  }
  ASSERT_EQ(chmod(QFile::encodeName(old_file).constData(), 0604), 0);
  ASSERT_TRUE(QFile::link(old_file, link));
  for (const QString& output : {link, new_file}) {
    ASSERT_EQ(Kwo({"--export-png", output, "--size", "20x10"}).status, 0) << output.toStdString();
  }
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QImage(old_file).size(), QSize(20, 10));
  EXPECT_EQ(Mode(old_file), 0604u);
  EXPECT_EQ(QImage(new_file).size(), QSize(20, 10));
  EXPECT_EQ(Mode(new_file), Mode(usual));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            (QStringList{"link.png", "new.png", "old.png", "usual"}));
}

// A device, FIFO, socket, folder or read-only file is never replaced; the
// error says why.
TEST_F(ExportTest, OnlyARegularFileThatMayBeWrittenIsReplaced) {
  const QString readOnly = Output("read-only.png");
  WriteBytes(readOnly, "old");
  ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
  const QStringList nodes = special_files::Make(QDir(dir.path()), ".png");
  for (const QString& target : nodes + QStringList{readOnly}) {
    const auto before = special_files::Identity(target);
    const Run run = Kwo({"--export-png", target, "--size", "20x10"});
    const char* reason = target == readOnly ? "permission refusée" : "n'est pas un fichier ordinaire";
    EXPECT_EQ(run.status, 1) << target.toStdString();
    const QString error =
        QString::fromUtf8("impossible d'écrire l'image « %1 » : %2.").arg(target, QString::fromUtf8(reason));
    EXPECT_TRUE(run.errors.contains(error)) << run.errors.toStdString();
    EXPECT_EQ(special_files::Identity(target), before) << target.toStdString();
  }
  EXPECT_EQ(QFileInfo(readOnly).size(), 3);
  const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  EXPECT_EQ(QDir(dir.path()).entryList(all).size(), nodes.size() + 1);
}

TEST_F(ExportTest, FifoDocumentIsNotWaitedOn) {
  const QString fifo = Output("fifo.kwo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
  Run run{};
  EXPECT_FALSE(special_files::WaitedOn(fifo, [&] { run = Kwo({"--export-png", Output(), fifo}); }));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.errors.contains(QString::fromUtf8("impossible de lire le document")))
      << run.errors.toStdString();
  EXPECT_FALSE(QFile::exists(Output()));
}

// The temporary file's name must not lengthen the picture's.
TEST_F(ExportTest, NameOf255BytesIsWritten) {
  const QString name = QString(251, 'a') + ".png";
  ASSERT_EQ(Kwo({"--export-png", Output(name.toUtf8().constData()), "--size", "20x10"}).status, 0);
  EXPECT_EQ(QImage(Output(name.toUtf8().constData())).size(), QSize(20, 10));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{name});
}

TEST_F(ExportTest, BadFormulaIsReportedAndTheRestDrawn) {
  const QString document = QDir(dir.path()).filePath("bad.kwo");
  WriteBytes(document, "[kwo]\r\ny1=SIN(X\r\ny2=X\r\nxmin=-3\r\nxmax=3\r\nymin=-2\r\nymax=2\r\nxgrad=1\r\nygrad=1\r\n");
  const Run run = Kwo({"--export-png", Output(), "--size", "200x150", document});
  EXPECT_EQ(run.status, kStatusBadFormula);
  EXPECT_TRUE(run.errors.contains("Erreur : Y1 : ")) << run.errors.toStdString();
  ShowInWindow(document, QSize(200, 150));
  EXPECT_EQ(Rgb(QImage(Output())), Picture());
}

QByteArray Bytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each kind of picture from the command line, to a file or to standard
// output: PNG at a scale, SVG and PDF as vector pictures of the size asked.
TEST_F(ExportTest, EveryKindToAFileOrStandardOutput) {
  const QString example = Example("quatre-courbes.kwo");
  const QStringList common = {"--size", "300x200", example};
  const Run png = Kwo(QStringList{"--export-png", "-", "--scale", "2"} + common);
  ASSERT_EQ(png.status, 0) << png.errors.toStdString();
  ASSERT_EQ(Kwo(QStringList{"--export-png", Output("scaled.png"), "--scale", "2"} + common).status, 0);
  EXPECT_EQ(png.output, Bytes(Output("scaled.png")));
  EXPECT_EQ(QImage::fromData(png.output, "PNG").size(), QSize(600, 400));

  const Run svg = Kwo(QStringList{"--export-svg", "-"} + common);
  ASSERT_EQ(svg.status, 0) << svg.errors.toStdString();
  QSvgRenderer renderer(svg.output);
  EXPECT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 300, 200));

  ASSERT_EQ(Kwo(QStringList{"--export-pdf", Output("p.pdf"), "--mono"} + common).status, 0);
  const QByteArray bytes = Bytes(Output("p.pdf"));
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.contains("/MediaBox [0 0 300.000000 200.000000]"));
}

TEST_F(ExportTest, ASecondDocumentIsRefused) {
  const Run run = Kwo({"--export-png", Output(), Example("accents.kwo"), Example("asymptotes.kwo")});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.errors.contains(QString::fromUtf8("un seul document à la fois"))) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains("asymptotes.kwo")) << run.errors.toStdString();
  EXPECT_FALSE(QFile::exists(Output()));
}

// The program copied alone, without the window's library beside it: a
// picture at a given size needs none; the window's size says why it fails.
TEST_F(ExportTest, WindowLibraryIsNeededOnlyForTheWindow) {
  const QString alone = Output("kwo");
  ASSERT_TRUE(QFile::copy(QStringLiteral(KWO_BINARY), alone));
  const struct { QStringList arguments; int status; const char* error; } cases[] = {
      {{"--export-png", Output(), "--size", "40x30"}, 0, ""},
      {{"--export-png", Output()}, 1, "kwo : impossible de charger la fenêtre : "},
  };
  for (const auto& c : cases) {
    QProcess kwo;
    kwo.start(alone, c.arguments);
    ASSERT_TRUE(kwo.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(kwo.readAllStandardError());
    EXPECT_EQ(kwo.exitCode(), c.status) << c.arguments.join(' ').toStdString() << ": " << errors.toStdString();
    EXPECT_TRUE(errors.contains(QString::fromUtf8(c.error))) << errors.toStdString();
  }
}

// Names that are not valid UTF-8 (Latin-1 "résumé" from an old disk), as a
// shell gives them: the document is read and the picture written under
// those very bytes, the files of Qt's lossy reading left alone; a message
// shows such a name with U+FFFD.
TEST_F(ExportTest, Latin1NamesAreUsedAsTheyAre) {
  const QString lossy = Output("r\xef\xbf\xbdsum\xef\xbf\xbd.png");
  WriteBytes(lossy, "other file");
  QProcess shell;
  shell.setWorkingDirectory(dir.path());
  shell.start("/bin/sh", {"-c", QStringLiteral(
      "doc=$(printf 'r\\351sum\\351.kwo'); png=$(printf 'r\\351sum\\351.png'); cp \"$1\" \"$doc\" && "
      "\"$0\" --export-png \"$png\" --size 320x240 \"$doc\" && echo \"written $?\" && "
      "test -s \"$png\" && rm \"$png\" \"$doc\" && \"$0\" --export-png \"absent/$png\" --size 20x10"),
      QStringLiteral(KWO_BINARY), Example("quatre-courbes.kwo")});
  ASSERT_TRUE(shell.waitForFinished(60000));
  EXPECT_EQ(shell.readAllStandardOutput(), "written 0\n");
  EXPECT_EQ(shell.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(shell.readAllStandardError())
                  .contains(QString::fromUtf8("kwo : impossible d'écrire l'image « absent/r\uFFFDsum\uFFFD.png » : "
                                              "fichier ou dossier introuvable.")));
  EXPECT_EQ(Bytes(lossy), "other file");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QFileInfo(lossy).fileName()});
}

// The program copied, with its window's library at the same place from it,
// into a folder whose name is not valid UTF-8: it loads that library (a
// picture without --size is the window's) from the folder's very bytes.
TEST_F(ExportTest, ProgramInALatin1FolderLoadsItsWindow) {
  const QString binary = QStringLiteral(KWO_BINARY);
  const QString window = QFileInfo(binary).dir().relativeFilePath(QStringLiteral(KWO_WINDOW_FILE));
  QProcess shell;
  shell.setProcessEnvironment(NoDisplay());
  shell.setWorkingDirectory(dir.path());
  shell.start("/bin/sh", {"-c", QStringLiteral(
      "d=$(printf 'r\\351my/bin'); mkdir -p \"$d\" \"$d/$(dirname \"$2\")\" && cp \"$0\" \"$d/kwo\" && "
      "cp \"$1\" \"$d/$2\" && \"$d/kwo\" --export-png picture.png && echo \"written $?\""),
      binary, QStringLiteral(KWO_WINDOW_FILE), window});
  ASSERT_TRUE(shell.waitForFinished(60000));
  EXPECT_EQ(shell.readAllStandardOutput(), "written 0\n") << shell.readAllStandardError().toStdString();
  EXPECT_FALSE(QImage(Output()).isNull());
}

// Exports over one picture killed (kill -9) at any moment, as a user's
// script or a shutdown does: what a kill leaves goes at the next export into
// that folder, so that after the last one only the picture is there, whole.
TEST_F(ExportTest, KilledExportsLeaveNothingBehind) {
  const QStringList arguments = {"--export-png", Output(), "--size", "1000x1000", Example("quatre-courbes.kwo")};
  // The fastest of three runs, so that a slow first start on a busy machine
  // does not put most kills after the end.
  qint64 duration = std::numeric_limits<qint64>::max();  // microseconds
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(Kwo(arguments).status, 0);
    duration = std::min(duration, std::max<qint64>(timer.nsecsElapsed() / 1000, 1000));
  }
  QRandomGenerator random(21);
  int killed = 0;
  for (int i = 0; i < 100; ++i) {
    QProcess kwo;
    kwo.start(QStringLiteral(KWO_BINARY), arguments);
    ASSERT_TRUE(kwo.waitForStarted());
    QThread::usleep(random.bounded(quint64(duration * 6 / 5)));
    kwo.kill();
    ASSERT_TRUE(kwo.waitForFinished());
    killed += kwo.exitStatus() == QProcess::CrashExit;
  }
  EXPECT_GT(killed, 25);  // the kills fell at many moments, not only after the end
  ASSERT_EQ(Kwo(arguments).status, 0);
  EXPECT_EQ(QImage(Output()).size(), QSize(1000, 1000));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"picture.png"});
}

TEST_F(ExportTest, UnknownOptionIsNamedWhole) {
  for (const char* option : {"--zoom=3", "-zoom", "--expor-png", "-x"}) {
    const Run run = Kwo({option, "--export-png", Output()});
    EXPECT_EQ(run.status, kStatusUsage) << option;
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8("option inconnue « %1 » (voir kwo --help).").arg(option)))
        << run.errors.toStdString();
  }
}

// Descriptor 1 as a test leaves it for the program: closed, a full device,
// or a pipe whose reader is gone.
const struct {
  const char* Name;
  std::function<void()> Prepare;
  const char* Reason;
} kBadOutputs[] = {
    {"closed", [] { close(STDOUT_FILENO); }, "fermée au démarrage du programme"},
    {"full",
     [] {
       const int full = open("/dev/full", O_WRONLY);
       dup2(full, STDOUT_FILENO);
     },
     "plus de place sur le périphérique"},
    {"broken pipe",
     [] {
       int ends[2];
       if (pipe(ends) != 0) _exit(99);
       dup2(ends[1], STDOUT_FILENO);
       close(ends[0]);
     },
     "tube rompu, le programme qui lisait s'est arrêté"},
};

// Every text for standard output that it cannot take fails with status 1
// and says why on standard error.
TEST_F(ExportTest, FullOrClosedOutputIsAFailure) {
  const struct { QStringList arguments; const char* what; } texts[] = {
      {{"--help"}, "l'aide"},
      {{"-v"}, "la version"},
      {{"--export-png", "-", "--size", "20x10"}, "l'image"},
      {{"--export-svg", "-", "--size", "20x10"}, "l'image"},
      {{"--analyse", Example("sinus-parabole.kwo")}, "l'étude"},
  };
  for (const auto& output : kBadOutputs) {
    for (const auto& text : texts) {
      const Run run = Kwo(text.arguments, output.Prepare);
      const std::string name = output.Name + (" " + text.arguments.join(' ').toStdString());
      EXPECT_EQ(run.status, 1) << name;
      EXPECT_TRUE(run.errors.contains(QString::fromUtf8("kwo : impossible d'écrire %1 sur la sortie standard : %2.")
                                          .arg(QString::fromUtf8(text.what), QString::fromUtf8(output.Reason))))
          << name << ": " << run.errors.toStdString();
    }
  }
}

// With 0 and 1 closed at its start, the picture goes to its file and
// nowhere else (Qt's first descriptors would take those numbers).
TEST_F(ExportTest, ClosedStandardStreamsTakeNoFile) {
  const Run run = Kwo({"--export-png", Output(), "--size", "320x240", Example("quatre-courbes.kwo")}, [] {
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
  });
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  ShowInWindow(Example("quatre-courbes.kwo"), QSize(320, 240));
  EXPECT_EQ(Rgb(QImage(Output())), Picture());
}

TEST_F(ExportTest, WriteFailureOnStandardOutputIsReported) {
  QProcess kwo;
  kwo.setStandardOutputFile("/dev/full");
  kwo.start(QStringLiteral(KWO_BINARY), {"--export-png", "-", "--size", "20x10"});
  ASSERT_TRUE(kwo.waitForFinished(60000));
  EXPECT_EQ(kwo.exitCode(), 1);
  EXPECT_TRUE(QString::fromLocal8Bit(kwo.readAllStandardError())
                  .contains(QString::fromUtf8("impossible d'écrire l'image sur la sortie standard : ")));
}

// Under any limit of its memory that lets it start, every export is either
// written or refused as a memory shortage, never an abort or a crash: the
// limit rises in steps of 1 MB from the least with which the program starts
// (its libraries loaded and initialised, "kwo --version" answered) until the picture is
// written three times in a row, through the start of Qt and fontconfig and
// the allocations of the picture, its drawing and its encoding.
struct SweepCase {
  const char* Kind;
  const char* Size;  // empty: the window's
};

class MemorySweepTest : public ExportTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(MemorySweepTest, ShortageIsReportedAtAnyLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  constexpr rlim_t kMegabyte = 1 << 20;
  // Started: its libraries loaded and initialised (else the loader's message,
  // or an abort in Qt's own initialisation), so that main answers.
  auto starts = [&](rlim_t limit) {
    const Run run = Kwo({"--version"}, limit);
    return run.status >= 0 && !run.errors.contains("error while loading shared libraries");
  };
  rlim_t low = 16 * kMegabyte, start = rlim_t(8) << 30;  // fails, works
  ASSERT_TRUE(starts(start));
  while (start - low > kMegabyte) {
    const rlim_t middle = low + (start - low) / 2;
    (starts(middle) ? start : low) = middle;
  }
  const SweepCase sweep = GetParam();
  const QString output = Output(QStringLiteral("picture.%1").arg(sweep.Kind).toUtf8().constData());
  QStringList arguments = {QStringLiteral("--export-%1").arg(sweep.Kind), output, Example("quatre-courbes.kwo")};
  if (*sweep.Size) arguments << "--size" << sweep.Size;
  int refused = 0, written_in_a_row = 0;
  rlim_t limit = start;
  for (; written_in_a_row < 3 && limit < start + 400 * kMegabyte; limit += kMegabyte) {
    const Run run = Kwo(arguments, limit);
    SCOPED_TRACE(testing::Message() << "limit " << (limit >> 20) << " MB: " << run.errors.toStdString());
    if (run.status == 0) {
      ++written_in_a_row;
      EXPECT_GT(QFileInfo(output).size(), 0);
      continue;
    }
    EXPECT_EQ(written_in_a_row, 0) << "written, then refused with more memory";
    ASSERT_EQ(run.status, 1);
    // Before the command line is read, the picture is not known yet.
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8("kwo : mémoire insuffisante pour l'image.")) ||
                run.errors.contains(QString::fromUtf8("kwo : mémoire insuffisante.")));
    ++refused;
  }
  EXPECT_EQ(written_in_a_row, 3);
  EXPECT_GT(refused, 0);
  std::cout << sweep.Kind << " " << (*sweep.Size ? sweep.Size : "window") << ": starts at " << (start >> 20)
            << " MB, refused at " << refused << " limits, written from " << ((limit >> 20) - 3) << " MB\n";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(output).fileName()});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MemorySweepTest,
                         testing::Values(SweepCase{"png", "8192x8192"}, SweepCase{"svg", "8192x8192"},
                                         SweepCase{"pdf", "8192x8192"}, SweepCase{"svg", "300x200"},
                                         SweepCase{"pdf", "300x200"}, SweepCase{"png", ""}),
                         [](const testing::TestParamInfo<SweepCase>& info) {
                           return std::string(info.param.Kind) + "_" +
                                  (*info.param.Size ? QString(info.param.Size).replace('x', '_').toStdString()
                                                    : std::string("window"));
                         });

}  // namespace
