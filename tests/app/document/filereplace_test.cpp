// Whole files read and replaced: only regular files, never a wait, a
// temporary name that always fits, the reasons in French; and every step of
// a document save and of a picture export failing in turn.
#include "document/filereplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <string>

#include "document/document.h"
#include "document/filename.h"
#include "formfixture.h"
#include "program/export.h"
#include "specialfiles.h"

namespace {

// File calls that count their steps and fail the chosen one. A step is any
// call but the close of a descriptor only read (a document or a folder),
// whose failure loses nothing.
struct TFaults {
  int FailAt = -1;        // the step that fails, or -1
  bool Unnamed = true;    // whether the folder offers unnamed files (O_TMPFILE)
  int Steps = 0;          // steps made
  int Error = 0;          // errno of the failed step
  bool Renamed = false;   // whether the new file took the old one's place
};
TFaults faults;

// Counts a step; true (errno set) when it is the one to fail.
bool Fails(int error) {
  if (faults.Steps++ != faults.FailAt) return false;
  faults.Error = errno = error;
  return true;
}

const TFileCalls& System() { return SystemFileCalls(); }

const TFileCalls kFaultyCalls = {
    [](int dir, const char* name, int flags, mode_t mode) {
      if ((flags & O_TMPFILE) == O_TMPFILE && !faults.Unnamed) {
        errno = EOPNOTSUPP;
        return -1;
      }
      return Fails(EIO) ? -1 : System().OpenAt(dir, name, flags, mode);
    },
    [](int dir, const char* name, struct stat* info, int flags) {
      return Fails(EIO) ? -1 : System().FstatAt(dir, name, info, flags);
    },
    [](int fd, void* data, size_t size) { return Fails(EIO) ? -1 : System().Read(fd, data, size); },
    // Short writes, so that a file takes several and each can fail.
    [](int fd, const void* data, size_t size) {
      return Fails(ENOSPC) ? -1 : System().Write(fd, data, std::min<size_t>(size, 64));
    },
    [](int fd, mode_t mode) { return Fails(EPERM) ? -1 : System().Fchmod(fd, mode); },
    [](int fd, uid_t owner, gid_t group) { return Fails(EIO) ? -1 : System().Fchown(fd, owner, group); },
    [](int fd) { return Fails(EIO) ? -1 : System().Fsync(fd); },
    [](int fromDir, const char* from, int toDir, const char* to, int flags) {
      return Fails(EDQUOT) ? -1 : System().LinkAt(fromDir, from, toDir, to, flags);
    },
    [](int fromDir, const char* from, int toDir, const char* to) {
      if (Fails(EIO)) return -1;
      const int result = System().RenameAt(fromDir, from, toDir, to);
      faults.Renamed = result == 0;
      return result;
    },
    [](int fd) {
      const bool written = (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
      const int result = System().Close(fd);  // closed even when it fails
      return written && Fails(EIO) ? -1 : result;
    },
};

// The faulty calls in place for a scope, with no step failing.
struct TFaultyCalls {
  TFaultyCalls() {
    FileCalls() = kFaultyCalls;
    faults = TFaults{};
  }
  ~TFaultyCalls() { FileCalls() = SystemFileCalls(); }
};

std::string Content(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
}

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class FileReplaceTest : public testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  QTemporaryDir dir;
};

TEST(FileErrorText, SaysWhyInFrench) {
  const struct { int error; const char* text; } cases[] = {
      {ENOSPC, "plus de place sur le périphérique"},
      {EACCES, "permission refusée"},
      {kNotRegularFile, "n'est pas un fichier ordinaire"},
      {EROFS, "système de fichiers en lecture seule"},
      {ENAMETOOLONG, "nom de fichier trop long"},
      {12345, "erreur système 12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileErrorText(c.error), QString::fromUtf8(c.text)) << c.error;
}

TEST_F(FileReplaceTest, OnlyARegularFileIsReadOrReplaced) {
  const QStringList nodes = special_files::Make(QDir(dir.path()), ".kwo");
  for (const QString& node : nodes) {
    const auto before = special_files::Identity(node);
    std::string bytes = "left";
    int read = 0;
    EXPECT_FALSE(special_files::WaitedOn(node, [&] { read = ReadRegularFile(node, 1000, bytes); }))
        << node.toStdString();
    EXPECT_EQ(read, kNotRegularFile) << node.toStdString();
    EXPECT_EQ(bytes, "") << node.toStdString();
    EXPECT_EQ(ReplaceFile(node, "[kwo]\r\n"), kNotRegularFile) << node.toStdString();
    const QString link = node + ".link";  // the link is followed, and kept
    ASSERT_TRUE(QFile::link(node, link));
    EXPECT_EQ(ReplaceFile(link, "[kwo]\r\n"), kNotRegularFile) << link.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(special_files::Identity(node), before) << node.toStdString();
  }
  EXPECT_EQ(Entries().size(), 2 * nodes.size());
}

TEST_F(FileReplaceTest, ReadOnlyFileIsRefused) {
  const QString path = Path("doc.kwo");
  WriteFile(path, "old");
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
  EXPECT_EQ(ReplaceFile(path, "new"), EACCES);  // also for root, who could write it
  EXPECT_EQ(Content(path), "old");
  EXPECT_EQ(Entries(), QStringList{"doc.kwo"});
}

TEST_F(FileReplaceTest, LinkLoopIsRefused) {
  ASSERT_EQ(symlink("b.kwo", QFile::encodeName(Path("a.kwo")).constData()), 0);
  ASSERT_EQ(symlink("a.kwo", QFile::encodeName(Path("b.kwo")).constData()), 0);
  EXPECT_EQ(ReplaceFile(Path("a.kwo"), "new"), ELOOP);
  EXPECT_TRUE(QFileInfo(Path("a.kwo")).isSymLink());
  EXPECT_EQ(Entries(), (QStringList{"a.kwo", "b.kwo"}));
}

TEST_F(FileReplaceTest, MissingFileReadsAsAnError) {
  std::string bytes;
  EXPECT_EQ(ReadRegularFile(Path("absent.kwo"), 1000, bytes), ENOENT);
  WriteFile(Path("doc.kwo"), "12345");
  EXPECT_EQ(ReadRegularFile(Path("doc.kwo"), 4, bytes), EFBIG);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(ReadRegularFile(Path("doc.kwo"), 5, bytes), 0);
  EXPECT_EQ(bytes, "12345");
}

// Files shorter and longer than a first read, read whole or in short pieces,
// each against a limit of its size and one byte less.
TEST_F(FileReplaceTest, ReadsEveryByteUpToTheLimit) {
  for (const bool short_reads : {false, true}) {
    FileCalls().Read = short_reads ? [](int fd, void* data, size_t size) {
      return SystemFileCalls().Read(fd, data, std::min<size_t>(size, 7));
    } : SystemFileCalls().Read;
    for (const size_t size : {0, 1, 4095, 4096, 4097, 10000}) {
      std::string content(size, 'a');
      for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 23);
      WriteFile(Path("doc.kwo"), content);
      std::string bytes = "old";
      EXPECT_EQ(ReadRegularFile(Path("doc.kwo"), static_cast<qint64>(size), bytes), 0) << size;
      EXPECT_EQ(bytes, content) << size;
      if (size == 0) continue;
      EXPECT_EQ(ReadRegularFile(Path("doc.kwo"), static_cast<qint64>(size) - 1, bytes), EFBIG) << size;
      EXPECT_EQ(bytes, "") << size;
    }
  }
  FileCalls() = SystemFileCalls();
}

struct stat Status(const QString& path) {
  struct stat info {};
  EXPECT_EQ(lstat(FileNameBytes(path).constData(), &info), 0) << path.toStdString();
  return info;
}

// A name that is not valid UTF-8 is written under its very bytes, never
// under Qt's lossy reading of them (which names another file).
TEST_F(FileReplaceTest, Latin1NameIsWrittenUnderItsBytes) {
  const QString latin1 = FileNameFromBytes(QFile::encodeName(dir.path()) + "/r\xe9sum\xe9.png");
  const QString lossy = Path(QString::fromUtf8("r\xe9sum\xe9.png"));  // "r\uFFFDsum\uFFFD.png"
  WriteFile(lossy, "other file");
  EXPECT_EQ(ReplaceFile(latin1, "new"), 0);
  EXPECT_EQ(ReplaceFile(latin1, "newer"), 0);
  std::string bytes;
  EXPECT_EQ(ReadRegularFile(latin1, 100, bytes), 0);
  EXPECT_EQ(bytes, "newer");
  EXPECT_EQ(Content(lossy), "other file");
  EXPECT_EQ(Status(latin1).st_size, 5);
  EXPECT_EQ(FinalPath(latin1), latin1);
  unlink(FileNameBytes(latin1).constData());  // which QTemporaryDir cannot name
}

// Saved over by root, a file owned by another user keeps its owner, group
// and mode; one whose owner the process may not give is overwritten in
// place, and so keeps them too.
TEST_F(FileReplaceTest, OwnerGroupAndModeAreKept) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const QString path = Path("user.kwo");
  WriteFile(path, "old");
  ASSERT_EQ(chown(QFile::encodeName(path).constData(), 1234, 5678), 0);
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
  for (const bool permitted : {true, false}) {
    FileCalls().Fchown = permitted ? SystemFileCalls().Fchown : [](int, uid_t, gid_t) {
      errno = EPERM;
      return -1;
    };
    const ino_t before = Status(path).st_ino;
    EXPECT_EQ(ReplaceFile(path, permitted ? "replaced" : "in place"), 0);
    const struct stat after = Status(path);
    EXPECT_EQ(Content(path), permitted ? "replaced" : "in place");
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 5678u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_ino == before, !permitted) << "replaced by a new file only when the owner can be kept";
  }
  FileCalls() = SystemFileCalls();
  EXPECT_EQ(Entries(), QStringList{"user.kwo"});
}

// A file with two names is overwritten in place: both names read the new
// bytes, shorter or longer than the old.
TEST_F(FileReplaceTest, HardLinksAreKept) {
  const QString path = Path("doc.kwo"), other = Path("other-name.kwo");
  WriteFile(path, "old content");
  ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
  for (const std::string bytes : {"new", "a longer new content", ""}) {
    EXPECT_EQ(ReplaceFile(path, bytes), 0);
    EXPECT_EQ(Content(other), bytes);
    EXPECT_EQ(Status(path).st_ino, Status(other).st_ino);
    EXPECT_EQ(Status(path).st_nlink, 2u);
  }
  EXPECT_EQ(Entries(), (QStringList{"doc.kwo", "other-name.kwo"}));
}

// Fails each new file in the folder as a folder that the user may not write.
int RefuseNewFiles(int dir, const char* name, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT)) {
    errno = EACCES;
    return -1;
  }
  return SystemFileCalls().OpenAt(dir, name, flags, mode);
}

// A writable file in a folder that takes no new file is overwritten in
// place; a failure midway says that the file is only partly new.
TEST_F(FileReplaceTest, FolderThatTakesNoNewFile) {
  const QString path = Path("doc.kwo");
  WriteFile(path, "old content");
  FileCalls().OpenAt = RefuseNewFiles;
  EXPECT_EQ(ReplaceFile(path, "new"), 0);
  EXPECT_EQ(Content(path), "new");
  EXPECT_EQ(ReplaceFile(Path("absent.kwo"), "new"), EACCES);
  FileCalls().Write = [](int, const void*, size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  const int error = ReplaceFile(path, "newer");
  EXPECT_EQ(error, EIO | kWrittenInPart);
  EXPECT_EQ(FileErrorText(error),
            QString::fromUtf8("erreur d'entrée-sortie ; le fichier, récrit sur place, n'est plus qu'en partie le nouveau"));
  FileCalls() = SystemFileCalls();
  EXPECT_EQ(Entries(), QStringList{"doc.kwo"});
}

// What a killed save left (its temporary name, no one holding it) goes at
// the next save in that folder; a save under way, and any other name, stay.
TEST_F(FileReplaceTest, LeftoversOfAKilledSaveAreRemoved) {
  for (const char* name : {".kwo-0123456789", ".kwo-abcdefghij", ".kwo-short", ".kwo-ABCDEFGHIJ", "kwo-0123456789"}) {
    WriteFile(Path(name), "left");
  }
  const QString busy = Path(".kwo-zzzzzzzzzz");
  WriteFile(busy, "a save under way");
  const int held = open(QFile::encodeName(busy).constData(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(ReplaceFile(Path("doc.kwo"), "new"), 0);
  close(held);
  EXPECT_EQ(Entries(),
            (QStringList{".kwo-ABCDEFGHIJ", ".kwo-short", ".kwo-zzzzzzzzzz", "doc.kwo", "kwo-0123456789"}));
}

// A dangling link is followed: its target is created, the link kept.
TEST_F(FileReplaceTest, DanglingLinkCreatesItsTarget) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  ASSERT_EQ(symlink("sub/target.png", QFile::encodeName(Path("link.png")).constData()), 0);
  EXPECT_EQ(FinalPath(Path("link.png")), Path("sub/target.png"));
  EXPECT_EQ(ReplaceFile(Path("link.png"), "new"), 0);
  EXPECT_TRUE(S_ISLNK(Status(Path("link.png")).st_mode));
  EXPECT_EQ(Content(Path("sub/target.png")), "new");
  ASSERT_EQ(symlink("missing/target.png", QFile::encodeName(Path("far.png")).constData()), 0);
  EXPECT_EQ(ReplaceFile(Path("far.png"), "new"), ENOENT);  // no folder is made
}

// The temporary name never lengthens the file's: names up to the longest a
// folder takes work, with unnamed temporary files and without.
TEST_F(FileReplaceTest, TemporaryNameAlwaysFits) {
  const TFaultyCalls calls;
  for (const bool unnamed : {true, false}) {
    for (const int length : {249, 250, 254, 255}) {
      faults = TFaults{};
      faults.Unnamed = unnamed;
      const QString name = QString(length - 4, 'a') + ".png";
      EXPECT_EQ(ReplaceFile(Path(name), "first"), 0) << length;
      EXPECT_EQ(ReplaceFile(Path(name), "second"), 0) << length;
      EXPECT_EQ(Content(Path(name)), "second") << length;
      EXPECT_EQ(Entries(), QStringList{name}) << length << (unnamed ? " unnamed" : " named");
      QFile::remove(Path(name));
    }
  }
  EXPECT_EQ(ReplaceFile(Path(QString(252, 'a') + ".png"), "long"), ENAMETOOLONG);
  EXPECT_TRUE(Entries().isEmpty());
}

// Each step of a save fails in turn, in a folder with unnamed temporary files
// and in one without.
class FaultTest : public FormTest {
 protected:

  // run() writes target, whose old bytes are `old`, and says whether it
  // succeeded; reported() whether the user was told of the failure.
  template <typename Run, typename Reported>
  void EachStepFails(const std::string& old, Run run, Reported reported) {
    for (const bool unnamed : {true, false}) {
      faults = TFaults{};
      faults.Unnamed = unnamed;
      WriteFile(target, old);
      ASSERT_TRUE(run()) << "without a failure";
      const std::string written = Content(target);
      const int steps = faults.Steps;
      EXPECT_GE(steps, 8);
      for (int step = 0; step < steps; ++step) {
        WriteFile(target, old);
        faults = TFaults{step, unnamed};
        const std::string name = "step " + std::to_string(step) + (unnamed ? " unnamed" : " named");
        EXPECT_FALSE(run()) << name;
        EXPECT_NE(faults.Error, 0) << name;
        EXPECT_TRUE(reported()) << name;
        // Only the folder's sync comes after the rename: the new file is then whole.
        EXPECT_EQ(Content(target), faults.Renamed ? written : old) << name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(target).fileName()})
            << name;
      }
    }
  }

  const TFaultyCalls calls;
  QTemporaryDir dir;
  QString target;
};

TEST_F(FaultTest, EveryFailedStepOfASaveIsShown) {
  target = QDir(dir.path()).filePath("doc.kwo");
  form.SetFormula("SIN(X)", 1);
  EachStepFails(
      "[kwo]\r\ny1=COS(X)\r\n; kept\r\n",
      [&] {
        messages.clear();
        return SaveDocument(form, target);
      },
      [&] {
        const QString reason = FileErrorText(faults.Error);
        return messages == QStringList{QString::fromUtf8("KWO | Ne peut écrire dans %1\n%2.")
                                           .arg(target, reason.left(1).toUpper() + reason.mid(1))};
      });
}

TEST_F(FaultTest, EveryFailedStepOfAnExportSaysWhy) {
  target = QDir(dir.path()).filePath("picture.png");
  TStartOptions options;
  options.ExportFile = target;
  options.Size = QSize(64, 48);
  int status = 0;
  std::string errors;
  EachStepFails(
      "old picture",
      [&] {
        testing::internal::CaptureStderr();
        status = ExportPicture(options);
        errors = testing::internal::GetCapturedStderr();
        return status == 0;
      },
      [&] {
        const QString reason = QString::fromUtf8("kwo : impossible d'écrire l'image « %1 » : %2.\n")
                                   .arg(target, FileErrorText(faults.Error));
        return status == 1 && QString::fromLocal8Bit(errors.c_str()) == reason;
      });
}

}  // namespace
