// INI texts: lookups, changes and their files.
#include "document/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <string>

#include "document/filereplace.h"
#include "specialfiles.h"

namespace {

// Checks TIniDocument from the outside, first on texts in memory, then on files in a temporary
// directory. The in-memory tests run tables of cases through Read, ReadInteger and Write; the
// Write cases compare the whole text from Bytes, so a change outside the written key shows too.
// The file tests share a fixture and pass documents through LoadFile and SaveFile, looking at the
// stored bytes, the mode and the folder's entries. A failing row prints its label or value and the
// loop goes on to the next one.
struct ReadCase {
  const char* name;
  std::string content, section, key;
  std::string expected;  // "<default>" when the default must come back
};

TEST(IniDocument, Read) {
  const std::string kDefault = "<default>";
  // Longer than the 255 characters Read gives back, so the row that uses it expects the first 255
  // of these 300.
  const std::string longValue(300, 'a');
  const ReadCase cases[] = {
      {"plain", "[kwo]\r\ny1=SIN(X)\r\n", "kwo", "y1", "SIN(X)"},
      {"lf line ends", "[kwo]\ny1=SIN(X)\nxmin=-2\n", "kwo", "xmin", "-2"},
      {"no final line end", "[kwo]\r\nxmin=-2", "kwo", "xmin", "-2"},
      {"letter case", "[KWO]\r\nY1=X\r\n", "kwo", "y1", "X"},
      {"blanks trimmed", "  [ kwo ]  \r\n  y1 =  X+1 \t\r\n", "kwo", "y1", "X+1"},
      {"key with a blank", "[kwo]\r\ntrait gras=1\r\n", "kwo", "trait gras", "1"},
      {"equals sign in value", "[kwo]\r\ny1=a=b\r\n", "kwo", "y1", "a=b"},
      {"empty value", "[kwo]\r\ny1=\r\n", "kwo", "y1", ""},
      {"first key wins", "[kwo]\r\ny1=A\r\ny1=B\r\n", "kwo", "y1", "A"},
      {"first section wins", "[kwo]\r\ny1=A\r\n[kwo]\r\ny1=B\r\ny2=C\r\n", "kwo", "y2", kDefault},
      {"absent key", "[kwo]\r\ny1=X\r\n", "kwo", "y2", kDefault},
      {"absent section", "[autre]\r\ny1=X\r\n", "kwo", "y1", kDefault},
      {"key of another section", "[kwo]\r\n[autre]\r\ny1=X\r\n", "kwo", "y1", kDefault},
      {"key before any section", "y1=X\r\n[kwo]\r\n", "kwo", "y1", kDefault},
      {"comment is no key", "[kwo]\r\n;y1=X\r\n", "kwo", "y1", kDefault},
      {"line without equals", "[kwo]\r\ny1\r\n", "kwo", "y1", kDefault},
      {"empty text", "", "kwo", "y1", kDefault},
      {"value cut to 255", "[kwo]\r\ny1=" + longValue + "\r\n", "kwo", "y1", longValue.substr(0, 255)},
      {"byte order mark skipped", "\xEF\xBB\xBF[kwo]\r\ny1=X\r\n", "kwo", "y1", "X"},
      {"a lone CR ends a line", "[kwo]\ry1=X\rxmin=1\r", "kwo", "xmin", "1"},
      {"CR then LF is one line end", "[kwo]\r\r\ny1=X\r", "kwo", "y1", "X"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(TIniDocument(c.content).Read(c.section, c.key, kDefault), c.expected) << c.name;
  }
}

TEST(IniDocument, ReadInteger) {
  struct Case { std::string value; int32_t expected; };
  // Hexadecimal may fill all 32 bits and is taken as two's complement, so 0xFFFFFFFF is -1, while
  // a decimal must fit int32_t: 2147483648 is one too many and gives the default 99. Blanks around
  // the number are dropped, a blank inside it is not: "  7 " is 7 but "1 2" is 99.
  const Case cases[] = {
      {"1", 1},          {"+1", 1},          {"-12", -12},      {"  7 ", 7},
      {"0x1", 1},        {"0X1f", 31},       {"0xFFFFFFFF", -1}, {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      // not integers: the default
      {"", 99},          {"1.0", 99},        {"1a", 99},        {"0x", 99},
      {"0x123456789", 99}, {"2147483648", 99}, {"-", 99},        {"-0x1", 99},
      {"1 2", 99},       {"x1", 99},
  };
  for (const Case& c : cases) {
    const TIniDocument ini("[kwo]\r\npoints=" + c.value + "\r\n");
    EXPECT_EQ(ini.ReadInteger("kwo", "points", 99), c.expected) << '"' << c.value << '"';
  }
  // With no text there is no section to search, so the caller's default comes back.
  EXPECT_EQ(TIniDocument().ReadInteger("kwo", "points", 5), 5);
}

// Setting key to value in section kwo must turn before into exactly the bytes of after.
struct WriteCase {
  const char* name;
  std::string before, key, value, after;
};

TEST(IniDocument, WriteChangesOnlyItsKey) {
  // In these rows an added line takes the line end of the text's first line, or CRLF when there is
  // none. One row differs: in "[kwo]\ry1=A\r\n\n" the new line y2=B gets CRLF although the first
  // line ends in CR, because a bare CR right before the remaining LF would read as one line end
  // and swallow the empty line.
  const WriteCase cases[] = {
      {"new text: CRLF", "", "y1", "X", "[kwo]\r\ny1=X\r\n"},
      {"replaced in place, key as written",
       "; mine\r\n[kwo]\r\nY1 = old \r\nxmin=1\r\n", "y1", "X",
       "; mine\r\n[kwo]\r\ny1=X\r\nxmin=1\r\n"},
      {"added after the section's last line",
       "[kwo]\r\ny1=A\r\n\r\n[autre]\r\nz=1\r\n", "y2", "B",
       "[kwo]\r\ny1=A\r\ny2=B\r\n\r\n[autre]\r\nz=1\r\n"},
      {"section added at the end", "[autre]\r\nz = 1 ; keep\r\n", "trait gras", "0",
       "[autre]\r\nz = 1 ; keep\r\n[kwo]\r\ntrait gras=0\r\n"},
      {"LF file stays LF", "[kwo]\ny1=A\n", "xmin", "-8", "[kwo]\ny1=A\nxmin=-8\n"},
      {"mixed ends kept", "[kwo]\ny1=A\r\nx=1\n", "y1", "B", "[kwo]\ny1=B\r\nx=1\n"},
      {"last line gains a line end", "[kwo]\r\ny1=A", "y2", "B", "[kwo]\r\ny1=A\r\ny2=B\r\n"},
      {"only the first of two sections", "[kwo]\r\n[KWO]\r\ny1=A\r\n", "y1", "B",
       "[kwo]\r\ny1=B\r\n[KWO]\r\ny1=A\r\n"},
      // Every line end already there stays as it was, whatever the mix.
      {"last bare CR after an LF line", "[kwo]\ny1=A\r", "y2", "B", "[kwo]\ny1=A\ry2=B\n"},
      {"last bare CR after a CRLF line", "[kwo]\r\ny1=A\r", "y2", "B", "[kwo]\r\ny1=A\ry2=B\r\n"},
      {"CR file stays CR", "[kwo]\ry1=A\r", "y2", "B", "[kwo]\ry1=A\ry2=B\r"},
      {"new CR line before an empty LF line", "[kwo]\ry1=A\r\n\n", "y2", "B", "[kwo]\ry1=A\r\ny2=B\r\n\n"},
      {"CR, LF and CRLF kept", "[kwo]\ny1=A\r\nx=1\ry=2\n", "y1", "B", "[kwo]\ny1=B\r\nx=1\ry=2\n"},
      {"CR line replaced", "[kwo]\ny1=A\rx=1\n", "y1", "B", "[kwo]\ny1=B\rx=1\n"},
      {"LF CR is two line ends", "[kwo]\n\ry1=A\n", "y2", "B", "[kwo]\n\ry1=A\ny2=B\n"},
      {"section appended after a bare CR", "[a]\nz=1\r", "y1", "X", "[a]\nz=1\r[kwo]\ny1=X\n"},
      {"byte order mark kept", "\xEF\xBB\xBF[kwo]\r\ny1=A\r\n", "y1", "B", "\xEF\xBB\xBF[kwo]\r\ny1=B\r\n"},
      {"byte order mark alone", "\xEF\xBB\xBF", "y1", "B", "\xEF\xBB\xBF[kwo]\r\ny1=B\r\n"},
  };
  for (const WriteCase& c : cases) {
    TIniDocument ini(c.before);
    // A new key goes after the section's last line that is not blank: y2 lands right below y1=A,
    // before the empty line that sets [autre] apart.
    ini.Write("kwo", c.key, c.value);
    EXPECT_EQ(ini.Bytes(), c.after) << c.name;
    // A second document parses the written bytes, so the value must be found in the text itself
    // and not just in the state of the first one.
    EXPECT_EQ(TIniDocument(ini.Bytes()).Read("kwo", c.key, "<absent>"), c.value) << c.name << ": read back";
  }
}

TEST(IniDocument, UnchangedTextIsKeptByteForByte) {
  // Holds what a rewrite could easily tidy away: a stray line before any section, blanks around an
  // equals sign, LF next to CRLF, a byte 0xFD that is not valid UTF-8 and a last line of blanks
  // only.
  const std::string text = "\xEF\xBB\xBFjunk\n[a]\r\n  b = c  \r\n\r\n;x\n[kwo]\r\ny1=\xFD\r\n \t\n";
  EXPECT_EQ(TIniDocument(text).Bytes(), text);
}

// GoogleTest builds a new fixture for each test, so each starts with an empty directory, which
// QTemporaryDir removes when the fixture is destroyed.
class IniFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return QDir(dir.path()).filePath(name); }
  // Opens without QIODevice::Text, so CR and LF come back as stored. A file that cannot be opened
  // gives a marker text instead of an empty one, so that it cannot pass for an empty file.
  static std::string Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
  }
  QTemporaryDir dir;
};

TEST_F(IniFileTest, MissingOrUnreadableFileLoadsEmpty) {
  // Starts with a key in place, so a failed load that kept the old text would be noticed.
  TIniDocument ini("[kwo]\r\ny1=X\r\n");
  int error = 0;
  EXPECT_FALSE(ini.LoadFile(Path("absent.kwo"), &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(ini.Bytes(), "");
  for (const QString& node : special_files::Make(QDir(dir.path()), ".kwo")) {
    // Filled again for each node, since the failed load before it left the document empty and the
    // Read below would then prove nothing.
    ini = TIniDocument("[kwo]\r\ny1=X\r\n");
    EXPECT_FALSE(special_files::WaitedOn(node, [&] { EXPECT_FALSE(ini.LoadFile(node, &error)); }));
    EXPECT_EQ(error, kNotRegularFile) << node.toStdString();
    EXPECT_EQ(ini.Read("kwo", "y1", "none"), "none") << node.toStdString();
  }
}

TEST_F(IniFileTest, FileWithAByteOrderMarkLoadsItsKeysAndKeepsTheMark) {
  const QString path = Path("doc.kwo");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF[kwo]\r\ny1=X\r\n");
  }
  TIniDocument ini;
  ASSERT_TRUE(ini.LoadFile(path));
  EXPECT_EQ(ini.Read("kwo", "y1", "none"), "X");
  // Changing the document before saving makes the final comparison cover both sides: the key joins
  // the section that follows the mark, and the mark is still there once, at the start.
  ini.Write("kwo", "xmin", "-2");
  ASSERT_TRUE(ini.SaveFile(path));
  EXPECT_EQ(Content(path), "\xEF\xBB\xBF[kwo]\r\ny1=X\r\nxmin=-2\r\n");
}

// A larger file is a device or a runaway file, not a document. The filling is
// one blank line: held line by line, a file of blank lines takes far more.
TEST_F(IniFileTest, FileLargerThanTheLimitLoadsEmpty) {
  const std::string head = "[kwo]\r\ny1=X\r\n";
  for (const qint64 size : {TIniDocument::kMaxFileSize, TIniDocument::kMaxFileSize + 1}) {
    QFile file(Path("big.kwo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(head.data(), static_cast<qint64>(head.size()));
    // The head takes 13 bytes and the blanks the rest, so the file has exactly the wanted size.
    file.write(QByteArray(size - static_cast<qint64>(head.size()), ' '));
    file.close();
    TIniDocument ini;
    // The limit itself still loads; one byte more is refused and leaves no key to read.
    EXPECT_EQ(ini.LoadFile(Path("big.kwo")), size == TIniDocument::kMaxFileSize) << size;
    EXPECT_EQ(ini.Read("kwo", "y1", "none"), size == TIniDocument::kMaxFileSize ? "X" : "none") << size;
  }
}

TEST_F(IniFileTest, SaveReplacesTheFileAndKeepsItsPermissions) {
  const QString path = Path("doc.kwo");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[kwo]\ny1=A\n");
  }
  // A mode unlike the 0644 that a new file gets under the common umask 022, so a replacement with
  // default permissions would show.
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
  TIniDocument ini;
  ASSERT_TRUE(ini.LoadFile(path));
  ini.Write("kwo", "y1", "B");
  ASSERT_TRUE(ini.SaveFile(path));
  EXPECT_EQ(Content(path), "[kwo]\ny1=B\n");
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.kwo"});
}

TEST_F(IniFileTest, SaveThroughALinkReplacesItsTarget) {
  const QString target = Path("doc.kwo"), link = Path("link.kwo");
  ASSERT_TRUE(TIniDocument("[kwo]\r\n").SaveFile(target));
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(TIniDocument("[kwo]\r\ny1=X\r\n").SaveFile(link));
  // A save that replaced the link's own path would leave a plain file here and the old text in the
  // target, so both are checked.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Content(target), "[kwo]\r\ny1=X\r\n");
}

TEST_F(IniFileTest, FailedSaveLeavesNoTrace) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kwo"));
  const TIniDocument ini("[kwo]\r\ny1=X\r\n");
  EXPECT_FALSE(ini.SaveFile(Path("folder.kwo")));
  EXPECT_FALSE(ini.SaveFile(Path("missing/doc.kwo")));
  EXPECT_TRUE(QFileInfo(Path("folder.kwo")).isDir());
  // Hidden entries are listed too, so a leftover temporary file would show, as would a "missing"
  // folder created on the way.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"folder.kwo"});
}

}  // namespace
