#include "publish/common/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "publish/common/same_file.h"

namespace {

// Room a temporary name needs beside the target's own (QSaveFile adds a
// dot and six characters).
constexpr qsizetype kTemporarySuffix = 7;

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A QSaveFile that keeps the system's reason of the first write that fell
// short and then refuses to commit, so that a writer that does not look at
// what a write returns (Qt's PDF engine) never commits a cut file.
class OutputSaveFile final : public QSaveFile {
 public:
  using QSaveFile::QSaveFile;
  const QString& Failure() const { return failure_; }

  // The reason of the last failure: the write's, else the system's, else Qt's.
  QString Reason(int error) const {
    if (!failure_.isEmpty()) return failure_;
    return error != 0 ? SystemReason(error) : errorString();
  }

 protected:
  qint64 writeData(const char* data, qint64 size) override {
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, size);
    if (written != size && failure_.isEmpty()) {
      const int error = errno;
      failure_ = error != 0 ? SystemReason(error) : errorString();
      cancelWriting();
    }
    return written;
  }

 private:
  QString failure_;
};

bool NameLeavesNoRoom(const QString& output) {
  const QByteArray name = QFile::encodeName(QFileInfo(output).fileName());
  const QByteArray folder = QFile::encodeName(QFileInfo(output).absolutePath());
  long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
  if (limit <= 0) limit = 255;
  return name.size() + kTemporarySuffix > limit;
}

// A short name of its own in the target's folder, for a target whose name
// is too long to have a temporary one beside it.
QString ShortStandIn(const QString& output) {
  static std::atomic<int> counter{0};
  const QDir folder = QFileInfo(output).absoluteDir();
  for (;;) {
    const QString candidate = folder.filePath(
        QStringLiteral(".quorvel-%1-%2.part").arg(::getpid()).arg(counter.fetch_add(1)));
    struct stat info {};
    if (::lstat(QFile::encodeName(candidate).constData(), &info) != 0) return candidate;
  }
}

std::optional<QString> SaveThrough(const QString& path, const QString& output,
                                   const OutputWriter& write) {
  OutputSaveFile file(path);
  // Buffered: a failed flush is still a short write seen above, or a
  // failed commit.
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return OutputFailure(output, file.Reason(errno));
  QString writerError;
  if (!write(file, writerError) || !file.Failure().isEmpty()) {
    const QString reason = !file.Failure().isEmpty() ? file.Failure()
                           : !writerError.isEmpty()  ? writerError
                                                     : file.errorString();
    file.cancelWriting();
    file.commit();
    return OutputFailure(output, reason);
  }
  // The buffer goes out here, where a write that falls short (past a
  // file-size limit, the first bytes taken and the rest refused) is seen;
  // a commit would close over it and keep the cut file.
  errno = 0;
  if (!file.flush()) {
    const QString reason = file.Reason(errno);
    file.cancelWriting();
    file.commit();
    return OutputFailure(output, reason);
  }
  errno = 0;
  if (!file.commit()) return OutputFailure(output, file.Reason(errno));
  return std::nullopt;
}

}  // namespace

QString OutputFailure(const QString& output, const QString& reason) {
  return QCoreApplication::translate("OutputFile", "cannot create the file %1 (%2)")
      .arg(output, reason);
}

std::optional<QString> OutputRefusal(const QString& input, const QString& output) {
  if (SameFile(input, output))
    return QCoreApplication::translate("OutputFile", "the output %1 is the problem file itself")
        .arg(output);
  struct stat info {};
  if (::lstat(QFile::encodeName(output).constData(), &info) != 0) return std::nullopt;
  if (S_ISLNK(info.st_mode))
    return OutputFailure(
        output, QCoreApplication::translate("OutputFile",
                                            "a symbolic link; name the file it points to instead"));
  if (S_ISDIR(info.st_mode)) return OutputFailure(output, SystemReason(EISDIR));
  if (S_ISFIFO(info.st_mode))
    return OutputFailure(output,
                         QCoreApplication::translate("OutputFile", "a FIFO, no regular file"));
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
    return OutputFailure(output,
                         QCoreApplication::translate("OutputFile", "a device, no regular file"));
  if (!S_ISREG(info.st_mode))
    return OutputFailure(output, QCoreApplication::translate("OutputFile", "no regular file"));
  return std::nullopt;
}

std::optional<QString> WriteOutputFile(const QString& input, const QString& output,
                                       const OutputWriter& write) {
  if (std::optional<QString> refusal = OutputRefusal(input, output)) return refusal;
  if (!NameLeavesNoRoom(output)) return SaveThrough(output, output, write);
  const QString standIn = ShortStandIn(output);
  if (std::optional<QString> failure = SaveThrough(standIn, output, write)) return failure;
  if (::rename(QFile::encodeName(standIn).constData(), QFile::encodeName(output).constData()) !=
      0) {
    const int error = errno;
    QFile::remove(standIn);
    return OutputFailure(output, SystemReason(error));
  }
  return std::nullopt;
}
