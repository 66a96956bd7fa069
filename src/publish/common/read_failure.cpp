/*
 * Opens the path itself to learn why reading it fails: the open's error, a failed fstat's, or
 * EISDIR for a folder, which opens read-only without error.
 */
#include "publish/common/read_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

QString ReadFailureReason(const QString& path, const Exception& error) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  int cause = fd < 0 ? errno : 0;
  if (fd >= 0) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
      cause = errno;
    else if (S_ISDIR(info.st_mode))
      cause = EISDIR;
    ::close(fd);
  }
  // A path that opens and is no folder gives no system reason, so the reader's own message stands.
  return cause != 0 ? QString::fromLocal8Bit(std::strerror(cause)) : error.Message();
}
