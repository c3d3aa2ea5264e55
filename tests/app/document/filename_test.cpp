// File names as bytes: any bytes carried through a QString and back, shown
// readably, and the real names behind a dialog's or a drop's.
#include "document/filename.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <unistd.h>

namespace {

TEST(FileName, AnyBytesComeBackTheSame) {
  const struct { QByteArray bytes; QString name; QString shown; } cases[] = {
      {"plain.kwo", "plain.kwo", "plain.kwo"},
      {"r\xc3\xa9sum\xc3\xa9.png", QString::fromUtf8("résumé.png"), QString::fromUtf8("résumé.png")},
      {"r\xe9sum\xe9.png", QString::fromUtf16(u"r\xdce9sum\xdce9.png"), QString::fromUtf16(u"r\xfffdsum\xfffd.png")},
      {"\xff\xfe", QString::fromUtf16(u"\xdcff\xdcfe"), QString::fromUtf16(u"\xfffd\xfffd")},
      {"\xc0\xaf", QString::fromUtf16(u"\xdcc0\xdcaf"), QString::fromUtf16(u"\xfffd\xfffd")},              // overlong "/"
      {"\xed\xa0\x80", QString::fromUtf16(u"\xdced\xdca0\xdc80"), QString::fromUtf16(u"\xfffd\xfffd\xfffd")},  // a surrogate
      {"\xf4\x90\x80\x80", QString::fromUtf16(u"\xdcf4\xdc90\xdc80\xdc80"), QString::fromUtf16(u"\xfffd\xfffd\xfffd\xfffd")},
      {"\xe2\x82", QString::fromUtf16(u"\xdce2\xdc82"), QString::fromUtf16(u"\xfffd\xfffd")},                // cut short
      {"\xf0\x9f\x98\x80.kwo", QString::fromUtf8("\xf0\x9f\x98\x80.kwo"), QString::fromUtf8("\xf0\x9f\x98\x80.kwo")},
  };
  for (const auto& c : cases) {
    const QString name = FileNameFromBytes(c.bytes);
    EXPECT_EQ(name, c.name) << c.bytes.toHex().toStdString();
    EXPECT_EQ(FileNameBytes(name), c.bytes) << c.bytes.toHex().toStdString();
    EXPECT_EQ(ReadableName(name), c.shown) << c.bytes.toHex().toStdString();
  }
  // Every pair of bytes.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const QByteArray bytes = QByteArray(1, char(a)) + char(b);
      ASSERT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes) << bytes.toHex().toStdString();
    }
  }
}

// A drop gives a URL whose bytes are percent-encoded; a dialog gives Qt's
// lossy reading of the names it listed.
TEST(FileName, DropsAndDialogsGiveTheRealName) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path());
  const QByteArray real = folder + "/r\xe9sum\xe9.kwo";
  FILE* made = fopen(real.constData(), "w");
  ASSERT_NE(made, nullptr);
  fclose(made);
  const QUrl url = QUrl::fromEncoded("file://" + folder.toPercentEncoding("/") + "/r%E9sum%E9.kwo");
  EXPECT_EQ(FileNameBytes(FileNameOfUrl(url)), real);
  EXPECT_EQ(FileNameOfUrl(QUrl("https://example.org/a.kwo")), QString());
  const QString shown = QString::fromUtf8(real);  // as Qt lists it
  EXPECT_EQ(FileNameBytes(SystemFileName(shown)), real);
  EXPECT_EQ(SystemFileName(QDir(dir.path()).filePath("new.kwo")), QDir(dir.path()).filePath("new.kwo"));
  // Two names that read the same: the dialog's is kept as it reads.
  made = fopen((folder + "/r\xe8sum\xe9.kwo").constData(), "w");
  ASSERT_NE(made, nullptr);
  fclose(made);
  EXPECT_EQ(SystemFileName(shown), shown);
  for (const QByteArray name : {real, folder + "/r\xe8sum\xe9.kwo"}) unlink(name.constData());  // QTemporaryDir cannot
}

}  // namespace
