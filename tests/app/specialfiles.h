// Files that are not regular files, made in a test's own folder: a FIFO, a
// socket, a folder and, when the test runs as root, a copy of the null
// device. Nothing may read them as documents or replace them.
#ifndef KWO_TESTS_APP_SPECIALFILES_H_
#define KWO_TESTS_APP_SPECIALFILES_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>

namespace special_files {

inline bool MakeSocket(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (size_t(path.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return made;
}

// The paths of the special files made in folder, each named name + suffix.
inline QStringList Make(const QDir& folder, const QString& suffix) {
  const auto path = [&](const char* name) { return folder.filePath(name + suffix); };
  const auto native = [&](const char* name) { return QFile::encodeName(path(name)); };
  QStringList made;
  if (mkfifo(native("fifo").constData(), 0666) == 0) made << path("fifo");
  if (MakeSocket(native("socket"))) made << path("socket");
  if (folder.mkdir("folder" + suffix)) made << path("folder");
  EXPECT_EQ(made.size(), 3) << "the FIFO, socket and folder";
  // Only root may make a device node, and only a copy here: never the real /dev.
  if (geteuid() == 0 && mknod(native("null").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    made << path("null");
  }
  return made;
}

// What shows that a node is the same one: device, inode, type and device number.
inline std::tuple<dev_t, ino_t, mode_t, dev_t> Identity(const QString& path) {
  struct stat info {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {info.st_dev, info.st_ino, info.st_mode, info.st_rdev};
}

// Runs read(), freeing it whenever it has waited on fifo for 10 s (by opening
// the FIFO's other end), so that a read that blocks fails its test instead of
// hanging it. True when read had to be freed.
template <typename Read>
bool WaitedOn(const QString& fifo, Read read) {
  const QByteArray path = QFile::encodeName(fifo);
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false, freed = false;
  std::thread watch([&] {
    std::unique_lock<std::mutex> lock(mutex);
    while (!done.wait_for(lock, std::chrono::seconds(10), [&] { return finished; })) {
      const int fd = open(path.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
      freed = freed || fd >= 0;
    }
  });
  read();
  {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
  }
  done.notify_one();
  watch.join();
  return freed;
}

}  // namespace special_files

#endif  // KWO_TESTS_APP_SPECIALFILES_H_
