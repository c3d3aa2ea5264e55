// Whole files read and replaced safely, for documents and pictures alike.
#include "document/filereplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

const TFileCalls kSystemCalls = {
    [](int dir, const char* name, int flags, mode_t mode) { return openat(dir, name, flags, mode); },
    fstatat, read, write, fchmod, fsync, linkat, renameat, close,
};

TFileCalls gCalls = kSystemCalls;

// errno of the call that just failed (never 0, so that it reads as a failure).
int Errno() { return errno != 0 ? errno : EIO; }

struct TReason {
  int Error;
  const char* Text;
};

const TReason kReasons[] = {
    {kNotRegularFile, "n'est pas un fichier ordinaire"},
    {ENOSPC, "plus de place sur le périphérique"},
    {EDQUOT, "quota de disque dépassé"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {EROFS, "système de fichiers en lecture seule"},
    {ENOENT, "fichier ou dossier introuvable"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EISDIR, "est un dossier"},
    {ENAMETOOLONG, "nom de fichier trop long"},
    {ELOOP, "trop de niveaux de liens symboliques"},
    {EFBIG, "fichier trop grand"},
    {EIO, "erreur d'entrée-sortie"},
    {ENOMEM, "mémoire insuffisante"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts dans le système"},
    {EBUSY, "périphérique ou ressource occupé"},
    {ETXTBSY, "fichier exécutable occupé"},
};

// Reads what fd holds, refusing anything but a regular file of at most maxSize bytes.
int ReadOpened(int fd, qint64 maxSize, std::string& bytes) {
  struct stat info {};
  if (gCalls.FstatAt(fd, "", &info, AT_EMPTY_PATH) != 0) return Errno();
  if (!S_ISREG(info.st_mode)) return kNotRegularFile;
  // Straight into bytes, sized by the file and grown if it grows: no buffer
  // on the stack, which the sanitizers' builds pay for at every read.
  const size_t limit = static_cast<size_t>(maxSize) + 1;  // one byte more shows a file too large
  bytes.resize(std::min(std::max<size_t>(static_cast<size_t>(info.st_size), 4095) + 1, limit));
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(std::min(2 * bytes.size(), limit));
    const ssize_t got = gCalls.Read(fd, &bytes[used], bytes.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Errno();
    used += static_cast<size_t>(got);
    if (got == 0 || used > static_cast<size_t>(maxSize)) {
      bytes.resize(used);
      return got == 0 ? 0 : EFBIG;
    }
  }
}

// Why name in folder may not be replaced, or 0; info is set when it exists.
int CheckTarget(int folder, const char* name, struct stat& info, bool& exists) {
  exists = gCalls.FstatAt(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists) return errno == ENOENT ? 0 : Errno();
  if (S_ISLNK(info.st_mode)) return ELOOP;  // a loop, or a chain longer than FinalPath follows
  if (!S_ISREG(info.st_mode)) return kNotRegularFile;
  // Root may write any file: one without a write bit still counts as read-only.
  if ((info.st_mode & 0222) == 0) return EACCES;
  return faccessat(folder, name, W_OK, AT_EACCESS) == 0 ? 0 : Errno();
}

QByteArray RandomName() {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  QByteArray name(".kwo-");
  for (int i = 0; i < 10; ++i) name += kDigits[QRandomGenerator::global()->bounded(36)];
  return name;
}

// Calls make(name) with fresh short names until one is not taken; name stays
// set only on success.
template <typename Make>
int WithFreshName(QByteArray& name, Make make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = RandomName();
    if (make(name.constData())) return 0;
    if (errno != EEXIST) break;
  }
  const int error = errno == EEXIST ? EEXIST : Errno();
  name.clear();
  return error;
}

// A new file beside the target, removed again unless it was renamed over it.
class TReplacement {
 public:
  TReplacement() = default;
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;
  ~TReplacement();

  int OpenFolder(const QByteArray& path);
  int Folder() const { return FolderFd; }
  // The new file, with old's permissions when the target exists.
  int Create(const struct stat* old);
  int Write(std::string_view bytes);
  // Synced, named, closed, renamed over target; then the folder synced.
  int Commit(const QByteArray& target);

 private:
  int CreateNamed();
  int LinkUnnamed();

  int FolderFd = -1;
  int Fd = -1;
  QByteArray Name;  // empty while the file has no name (or once renamed)
};

TReplacement::~TReplacement() {
  if (Fd >= 0) gCalls.Close(Fd);
  if (!Name.isEmpty()) unlinkat(FolderFd, Name.constData(), 0);
  if (FolderFd >= 0) gCalls.Close(FolderFd);
}

int TReplacement::OpenFolder(const QByteArray& path) {
  FolderFd = gCalls.OpenAt(AT_FDCWD, path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  return FolderFd >= 0 ? 0 : Errno();
}

int TReplacement::Create(const struct stat* old) {
  // Unnamed until it is complete, so that not even a crash leaves it behind.
  Fd = gCalls.OpenAt(FolderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  const bool unsupported = Fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
  if (Fd < 0 && !unsupported) return Errno();
  if (unsupported) {
    if (const int error = CreateNamed()) return error;
  }
  return old && gCalls.Fchmod(Fd, old->st_mode & 07777) != 0 ? Errno() : 0;
}

int TReplacement::CreateNamed() {
  return WithFreshName(Name, [this](const char* name) {
    Fd = gCalls.OpenAt(FolderFd, name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    return Fd >= 0;
  });
}

int TReplacement::LinkUnnamed() {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(Fd);
  return WithFreshName(Name, [this, &self](const char* name) {
    return gCalls.LinkAt(AT_FDCWD, self.constData(), FolderFd, name, AT_SYMLINK_FOLLOW) == 0;
  });
}

int TReplacement::Write(std::string_view bytes) { return WriteAll(Fd, bytes); }

int TReplacement::Commit(const QByteArray& target) {
  if (gCalls.Fsync(Fd) != 0) return Errno();
  if (Name.isEmpty()) {
    if (const int error = LinkUnnamed()) return error;
  }
  const int closed = gCalls.Close(Fd);  // the descriptor is gone even when this fails
  Fd = -1;
  if (closed != 0) return Errno();
  if (gCalls.RenameAt(FolderFd, Name.constData(), FolderFd, target.constData()) != 0) return Errno();
  Name.clear();
  // Without it a power cut could bring the old file back.
  return gCalls.Fsync(FolderFd) == 0 ? 0 : Errno();
}

}  // namespace

QString FileErrorText(int error) {
  for (const TReason& reason : kReasons) {
    if (reason.Error == error) return QString::fromUtf8(reason.Text);
  }
  return QString::fromUtf8("erreur système %1").arg(error);
}

QString FinalPath(const QString& fileName) {
  QFileInfo file(fileName);
  for (int depth = 0; depth < 128 && file.isSymLink(); ++depth) file.setFile(file.symLinkTarget());
  return file.filePath();
}

int ReadRegularFile(const QString& fileName, qint64 maxSize, std::string& bytes) {
  bytes.clear();
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int fd = gCalls.OpenAt(AT_FDCWD, QFile::encodeName(fileName).constData(),
                               O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return errno == ENXIO ? kNotRegularFile : Errno();  // a socket cannot be opened
  const int error = ReadOpened(fd, maxSize, bytes);
  gCalls.Close(fd);  // read only: nothing can be lost
  if (error != 0) bytes.clear();
  return error;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = gCalls.Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? Errno() : EIO;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int ReplaceFile(const QString& fileName, std::string_view bytes) {
  const QFileInfo target(FinalPath(fileName));
  const QByteArray name = QFile::encodeName(target.fileName());
  if (name.isEmpty()) return kNotRegularFile;  // "folder/"
  TReplacement replacement;
  int error = replacement.OpenFolder(QFile::encodeName(target.path()));
  struct stat old {};
  bool exists = false;
  if (error == 0) error = CheckTarget(replacement.Folder(), name.constData(), old, exists);
  if (error == 0) error = replacement.Create(exists ? &old : nullptr);
  if (error == 0) error = replacement.Write(bytes);
  if (error == 0) error = replacement.Commit(name);
  return error;
}

const TFileCalls& SystemFileCalls() { return kSystemCalls; }

TFileCalls& FileCalls() { return gCalls; }
