// Whole files read and replaced safely, for documents and pictures alike:
// only a regular file is read or replaced, a read never waits on a FIFO or a
// device, and a replaced file holds either its old bytes or its new ones.
// Failures are errno values (or kNotRegularFile), told in French by
// FileErrorText.
#ifndef KWO_APP_DOCUMENT_FILEREPLACE_H_
#define KWO_APP_DOCUMENT_FILEREPLACE_H_

#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

// Not an errno value: the name is that of a device, FIFO, socket or folder.
constexpr int kNotRegularFile = -1;
// Nor this: a standard stream that was closed when the program started.
constexpr int kClosedStream = -3;
// Added to an errno value: the file was being overwritten in place when that
// failed, and holds part of its new bytes.
constexpr int kWrittenInPart = 1 << 20;

// The reason for a failure, in French ("plus de place sur le périphérique",
// "permission refusée", "n'est pas un fichier ordinaire", ...).
QString FileErrorText(int error);

// File names are those of filename.h: the system's bytes, valid UTF-8 or not.

// The file that writing fileName replaces: the end of its chain of symbolic
// links (a dangling link's target, which writing creates).
QString FinalPath(const QString& fileName);

// Reads the whole of fileName into bytes when it is a regular file of at most
// maxSize bytes. Returns 0 or the error (EFBIG for a larger file); bytes is
// then empty. A FIFO or a device is opened without waiting, then refused.
int ReadRegularFile(const QString& fileName, qint64 maxSize, std::string& bytes);

// Replaces fileName (the end of its links, created when missing) by bytes as
// a whole: written to an unnamed file in the same folder (or one of a short
// random name where the file system has none), given the old file's owner,
// group and permissions, synced, renamed over fileName, then the folder
// synced. Only a regular file is replaced, and only one that may be written
// (a read-only file is refused, also for root). Returns 0 or the error; on a
// failure before the rename fileName is as it was, and no temporary file is
// left. A failure of the folder's sync is reported although the new file is
// in place. A temporary file that a killed save left in the folder is
// removed first.
// A file that a new one cannot replace without a loss, one with several
// names (hard links), one whose owner or group the process may not give, or
// one in a folder that takes no new file, is overwritten in place instead,
// the whole of bytes at hand, then synced; a failure midway gives the error
// with kWrittenInPart.
int ReplaceFile(const QString& fileName, std::string_view bytes);

// Writes all of bytes to fd, through short writes and interruptions.
// Returns 0 or the error.
int WriteAll(int fd, std::string_view bytes);

// The system calls made above, each replaceable by a test that makes it fail.
struct TFileCalls {
  int (*OpenAt)(int dir, const char* name, int flags, mode_t mode);
  int (*FstatAt)(int dir, const char* name, struct stat* info, int flags);
  ssize_t (*Read)(int fd, void* data, size_t size);
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Fchmod)(int fd, mode_t mode);
  int (*Fchown)(int fd, uid_t owner, gid_t group);
  int (*Fsync)(int fd);
  int (*LinkAt)(int fromDir, const char* from, int toDir, const char* to, int flags);
  int (*RenameAt)(int fromDir, const char* from, int toDir, const char* to);
  int (*Close)(int fd);
};

// The system's own calls.
const TFileCalls& SystemFileCalls();
// The calls in use: the system's unless a test put others in their place.
TFileCalls& FileCalls();

#endif  // KWO_APP_DOCUMENT_FILEREPLACE_H_
