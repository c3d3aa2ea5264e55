// Whole files read and replaced safely, for documents and pictures alike.
#include "document/filereplace.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "document/filename.h"

namespace {

const TFileCalls kSystemCalls = {
    [](int dir, const char* name, int flags, mode_t mode) { return openat(dir, name, flags, mode); },
    fstatat, read, write, fchmod, fchown, fsync, linkat, renameat, close,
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
    {kClosedStream, "fermée au démarrage du programme"},
    {EPIPE, "tube rompu, le programme qui lisait s'est arrêté"},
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

// The program's own temporary names: ".kwo-" and ten of kDigits.
const char kPrefix[] = ".kwo-";
constexpr int kRandomLength = 10;
const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

QByteArray RandomName() {
  QByteArray name(kPrefix);
  for (int i = 0; i < kRandomLength; ++i) name += kDigits[QRandomGenerator::global()->bounded(36)];
  return name;
}

bool IsTemporaryName(std::string_view name) {
  const std::string_view prefix(kPrefix);
  return name.size() == prefix.size() + kRandomLength && name.substr(0, prefix.size()) == prefix &&
         name.find_first_not_of(kDigits, prefix.size()) == std::string_view::npos;
}

// A new file is locked from its creation until it is renamed or closed, so
// a temporary name whose file no one holds locked is what a killed save
// left. Such leftovers in folder are removed; nothing here may fail a save.
void RemoveLeftovers(int folder) {
  const int listed = fcntl(folder, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
  if (dir == nullptr) {
    if (listed >= 0) close(listed);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd = openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(folder, entry->d_name, 0);
    }
    close(fd);
  }
  closedir(dir);
}

// Overwrites name in folder with bytes, the file kept as it is (its inode,
// owner, mode and other names). Space is reserved first where the file
// system can, so that a full disk is found before the old bytes are touched;
// a failure after that is kWrittenInPart with its reason.
int OverwriteInPlace(int folder, const char* name, std::string_view bytes) {
  const int fd = gCalls.OpenAt(folder, name, O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return Errno();
  const off_t size = off_t(bytes.size());
  if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && (errno == ENOSPC || errno == EDQUOT)) {
    const int error = errno;
    gCalls.Close(fd);
    return error;
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && ftruncate(fd, size) != 0) error = Errno();
  if (error == 0 && gCalls.Fsync(fd) != 0) error = Errno();
  if (gCalls.Close(fd) != 0 && error == 0) error = Errno();
  return error == 0 ? 0 : error | kWrittenInPart;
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
  // The new file, with old's owner, group and permissions when the target
  // exists. `refused`: the folder takes no new file, or the owner cannot be
  // kept; the file is then to be overwritten in place.
  int Create(const struct stat* old, bool& refused);
  int Write(std::string_view bytes);
  // The new file closed and removed, the folder kept.
  void Discard();
  // Synced, named, closed, renamed over target; then the folder synced.
  int Commit(const QByteArray& target);

 private:
  int CreateNamed();
  int KeepOwner(const struct stat& old, bool& refused);
  int LinkUnnamed();

  int FolderFd = -1;
  int Fd = -1;
  QByteArray Name;  // empty while the file has no name (or once renamed)
};

TReplacement::~TReplacement() {
  Discard();
  if (FolderFd >= 0) gCalls.Close(FolderFd);
}

void TReplacement::Discard() {
  if (!Name.isEmpty()) unlinkat(FolderFd, Name.constData(), 0);  // while still locked
  Name.clear();
  if (Fd >= 0) gCalls.Close(Fd);
  Fd = -1;
}

int TReplacement::OpenFolder(const QByteArray& path) {
  FolderFd = gCalls.OpenAt(AT_FDCWD, path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  return FolderFd >= 0 ? 0 : Errno();
}

int TReplacement::Create(const struct stat* old, bool& refused) {
  // Unnamed until it is complete, so that a crash leaves nothing behind but
  // between its naming and its rename (RemoveLeftovers).
  Fd = gCalls.OpenAt(FolderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  const bool unsupported = Fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
  int error = Fd < 0 && !unsupported ? Errno() : 0;
  if (unsupported) error = CreateNamed();
  refused = error == EACCES || error == EPERM;
  if (error != 0) return error;
  if (flock(Fd, LOCK_EX) != 0) return Errno();
  if (old == nullptr) return 0;
  if (const int kept = KeepOwner(*old, refused)) return kept;
  // After the owner: a change of owner clears the set-user-ID bits.
  return gCalls.Fchmod(Fd, old->st_mode & 07777) != 0 ? Errno() : 0;
}

int TReplacement::KeepOwner(const struct stat& old, bool& refused) {
  struct stat mine {};
  if (gCalls.FstatAt(Fd, "", &mine, AT_EMPTY_PATH) != 0) return Errno();
  if (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid) return 0;
  if (gCalls.Fchown(Fd, old.st_uid, old.st_gid) == 0) return 0;
  refused = errno == EPERM;
  return Errno();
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
  if (gCalls.RenameAt(FolderFd, Name.constData(), FolderFd, target.constData()) != 0) return Errno();
  Name.clear();
  // Closed once renamed: its lock kept RemoveLeftovers away from its name.
  const int closed = gCalls.Close(Fd);  // the descriptor is gone even when this fails
  Fd = -1;
  if (closed != 0) return Errno();
  // Without it a power cut could bring the old file back.
  return gCalls.Fsync(FolderFd) == 0 ? 0 : Errno();
}

// The end of path's chain of symbolic links (path itself when it is none,
// or missing: a dangling link leads to the name it holds).
int FollowLinks(QByteArray path, QByteArray& final) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      final = path;
      return 0;
    }
    QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = readlink(path.constData(), target.data(), size_t(target.size()));
    if (length < 0) return Errno();
    target.truncate(qsizetype(length));
    const qsizetype slash = path.lastIndexOf('/');
    path = target.startsWith('/') || slash < 0 ? target : path.left(slash + 1) + target;
  }
  return ELOOP;
}

}  // namespace

QString FileErrorText(int error) {
  if (error > 0 && (error & kWrittenInPart)) {
    return FileErrorText(error & ~kWrittenInPart) +
           QString::fromUtf8(" ; le fichier, récrit sur place, n'est plus qu'en partie le nouveau");
  }
  for (const TReason& reason : kReasons) {
    if (reason.Error == error) return QString::fromUtf8(reason.Text);
  }
  return QString::fromUtf8("erreur système %1").arg(error);
}

QString FinalPath(const QString& fileName) {
  QByteArray final;
  return FollowLinks(FileNameBytes(fileName), final) == 0 ? FileNameFromBytes(final) : fileName;
}

int ReadRegularFile(const QString& fileName, qint64 maxSize, std::string& bytes) {
  bytes.clear();
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int fd = gCalls.OpenAt(AT_FDCWD, FileNameBytes(fileName).constData(),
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
  QByteArray path;
  if (const int error = FollowLinks(FileNameBytes(fileName), path)) return error;
  const qsizetype slash = path.lastIndexOf('/');
  const QByteArray name = path.mid(slash + 1);
  if (name.isEmpty()) return kNotRegularFile;  // "folder/"
  TReplacement replacement;
  int error = replacement.OpenFolder(slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash));
  struct stat old {};
  bool exists = false;
  if (error == 0) error = CheckTarget(replacement.Folder(), name.constData(), old, exists);
  if (error != 0) return error;
  RemoveLeftovers(replacement.Folder());
  // Its other names would keep the old bytes.
  if (exists && old.st_nlink > 1) return OverwriteInPlace(replacement.Folder(), name.constData(), bytes);
  bool refused = false;
  error = replacement.Create(exists ? &old : nullptr, refused);
  if (error != 0 && exists && refused) {
    replacement.Discard();
    return OverwriteInPlace(replacement.Folder(), name.constData(), bytes);
  }
  if (error == 0) error = replacement.Write(bytes);
  if (error == 0) error = replacement.Commit(name);
  return error;
}

const TFileCalls& SystemFileCalls() { return kSystemCalls; }

TFileCalls& FileCalls() { return gCalls; }
