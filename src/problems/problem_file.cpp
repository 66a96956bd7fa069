#include "problems/problem_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/exceptions.h"
#include "platform/file_path.h"
#include "problems/problem_lines.h"

namespace {

QString ReadablePath(const AnsiString& path) { return PathToQString(path); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Reads exactly `size` bytes from the start of the file, or fewer when the
// file has shrunk meanwhile; read() hands over at most about 2 GB per call.
bool ReadAll(int fd, char* data, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, data + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The replacement keeps the old file's owner where the process may set it,
// and its mode.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  (void)::fchmod(fd, old.st_mode & 07777);
}

// Writes lines, each followed by CR LF, through one reused buffer: the text
// goes out in large writes without a copy of the whole file in memory.
class ChunkWriter {
 public:
  explicit ChunkWriter(QSaveFile& file) : file_(file), buffer_(new char[kSize]) {}

  bool Ok() const { return ok_; }

  void PutLine(std::string_view line) {
    if (used_ + line.size() + 2 > kSize) {
      if (!Flush()) return;
      if (line.size() + 2 > kSize) {
        WriteOut(line.data(), line.size());
        line = {};
      }
    }
    if (!line.empty()) std::memcpy(buffer_.get() + used_, line.data(), line.size());
    used_ += line.size();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
  }

  bool Flush() {
    WriteOut(buffer_.get(), used_);
    used_ = 0;
    return ok_;
  }

 private:
  static constexpr std::size_t kSize = std::size_t{1} << 20;

  void WriteOut(const char* data, std::size_t size) {
    if (ok_ && size > 0)
      ok_ = file_.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
  }

  QSaveFile& file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace

void ReadProblemFile(TStringList& list, const AnsiString& path) {
  const auto fail = [&path] { return EFOpenError(ReadablePath(path)); };
  if (path.find('\0') != AnsiString::npos) throw fail();

  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) throw fail();
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) throw fail();

  const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size > 0 ? size : 1]);
  if (!buffer) throw EOutOfMemory();
  std::size_t got = 0;
  if (!ReadAll(file.Get(), buffer.get(), size, got)) throw fail();

  // Built aside and swapped in, so a failure leaves the caller's list as it was.
  TStringList fresh;
  fresh.AdoptText(std::move(buffer), got, CutProblemLines);
  list.Swap(fresh);
}

void WriteProblemFile(const TStringList& list, const AnsiString& path) {
  const QString name = ReadablePath(path);
  // A name that does not survive the trip through QString would be saved
  // under another name.
  if (path.empty() || path.find('\0') != AnsiString::npos || PathFromQString(name) != path)
    throw EFCreateError(name);

  // The atomic replace would happily put a new file in place of one that
  // has no write permission (always so for root), so such a file is refused
  // here.
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && (S_ISDIR(old.st_mode) || (old.st_mode & 0222) == 0)) throw EFCreateError(name);

  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw EFCreateError(name);
  if (exists) KeepOwnerAndMode(file.handle(), old);

  // On a full disk a write may stop short without reporting an error, and
  // commit would then put the cut file in place; equally commit ignores a
  // failing sync. Both are checked here and cancel the save.
  ChunkWriter writer(file);
  for (int i = 0; i < list.Count() && writer.Ok(); ++i) writer.PutLine(list.View(i));
  if (!writer.Flush() || ::fsync(file.handle()) != 0) {
    file.cancelWriting();
    throw EWriteError();
  }
  if (!file.commit()) {
    if (file.error() == QFileDevice::RenameError) throw EFCreateError(name);
    throw EWriteError();
  }
}
