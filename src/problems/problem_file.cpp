#include "problems/problem_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "platform/exceptions.h"
#include "platform/file_path.h"
#include "problems/file_descriptor.h"
#include "problems/file_replacement.h"
#include "problems/problem_lines.h"

namespace {

QString ReadablePath(const AnsiString& path) { return PathToQString(path); }

// The whole file, read to its end: its size is only the first guess, as a
// file may grow meanwhile and /proc files say 0. The common case takes one
// read into a buffer one byte larger than the file and one more read that
// finds the end. False when a read fails.
bool ReadToEnd(int fd, std::size_t sizeGuess, ProblemFileText& text) {
  constexpr std::size_t kFirstGuessOfEmpty = 64 * 1024;
  std::size_t capacity = sizeGuess > 0 ? sizeGuess + 1 : kFirstGuessOfEmpty;
  text.data.reset(new (std::nothrow) char[capacity]);
  if (!text.data) throw EOutOfMemory();
  text.size = 0;
  for (;;) {
    if (text.size == capacity) {
      if (capacity > std::numeric_limits<std::size_t>::max() / 2) throw EOutOfMemory();
      std::unique_ptr<char[]> larger(new (std::nothrow) char[capacity * 2]);
      if (!larger) throw EOutOfMemory();
      std::memcpy(larger.get(), text.data.get(), text.size);
      text.data = std::move(larger);
      capacity *= 2;
    }
    // read() hands over at most about 2 GB per call.
    const ssize_t n = ::read(fd, text.data.get() + text.size, capacity - text.size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    text.size += static_cast<std::size_t>(n);
  }
}

// Writes lines, each followed by CR LF, through one reused buffer: the text
// goes out in large writes without a copy of the whole file in memory.
class ChunkWriter {
 public:
  explicit ChunkWriter(int fd) : fd_(fd), buffer_(new char[kSize]) {}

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

  // A short count counts as a failure: at the file size limit the next
  // write would raise SIGXFSZ. write() hands over at most about 2 GB per call.
  void WriteOut(const char* data, std::size_t size) {
    constexpr std::size_t kMaxWrite = std::size_t{1} << 30;
    while (ok_ && size > 0) {
      const std::size_t part = std::min(size, kMaxWrite);
      const ssize_t n = ::write(fd_, data, part);
      if (n < 0 && errno == EINTR) continue;
      ok_ = n == static_cast<ssize_t>(part);
      data += part;
      size -= part;
    }
  }

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace

ProblemFileText ReadProblemFileText(const AnsiString& path) {
  const auto fail = [&path] { return EFOpenError(ReadablePath(path)); };
  if (path.find('\0') != AnsiString::npos) throw fail();

  // Only a regular file is read. A FIFO would wait for a writer, a device
  // could wait or never end, so neither is opened at all; the file is
  // opened without waiting and checked again, in case it was swapped.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw fail();
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.Ok()) throw fail();
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) throw fail();

  ProblemFileText text;
  if (!ReadToEnd(file.Get(), static_cast<std::size_t>(info.st_size), text)) throw fail();
  return text;
}

void ReadProblemFile(TStringList& list, const AnsiString& path, std::size_t maxLines) {
  ProblemFileText text = ReadProblemFileText(path);
  // Built aside and swapped in, so a failure leaves the caller's list as it was.
  TStringList fresh;
  fresh.AdoptText(std::move(text.data), text.size,
                  [maxLines](std::string_view all, TStringList::TextLines& lines) {
                    CutProblemLines(all, lines, maxLines);
                  });
  list.Swap(fresh);
}

void WriteProblemFile(const TStringList& list, const AnsiString& path) {
  const QString name = ReadablePath(path);
  // A name that does not survive the trip through QString would be saved
  // under another name.
  if (path.empty() || path.find('\0') != AnsiString::npos || PathFromQString(name) != path)
    throw EFCreateError(name);

  ReplaceFile(path, name, [&list](int fd) {
    ChunkWriter writer(fd);
    for (int i = 0; i < list.Count() && writer.Ok(); ++i) writer.PutLine(list.View(i));
    return writer.Flush();
  });
}
