// Files that a fuzz target writes and reads back for each input. They go to
// memory (/dev/shm) when it can be written: every save syncs its file and its
// folder, which on a disk costs more than the rest of an input.
#ifndef KWO_FUZZ_SCRATCH_H_
#define KWO_FUZZ_SCRATCH_H_

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace fuzz {

// A path of its own for this process and `name`.
inline QString ScratchPath(const char* name) {
  static const QString folder = [] {
    QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
  }();
  return folder + "/kwo-fuzz-" + QString::number(QCoreApplication::applicationPid()) + "-" + name;
}

}  // namespace fuzz

#endif  // KWO_FUZZ_SCRATCH_H_
