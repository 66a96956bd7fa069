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
#include "problems/file_descriptor.h"
#include "problems/file_replacement.h"
#include "problems/problem_lines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

QByteArray PathBytes(const AnsiString& path) {
  return QByteArray(path.data(), static_cast<qsizetype>(path.size()));
}

QString ReadablePath(const AnsiString& path) { return QFile::decodeName(PathBytes(path)); }

// The whole file, read to its end: its size is only the first guess, as a
// file may grow meanwhile and /proc files say 0. The common case takes one
// read into a buffer one byte larger than the file and one more read that
// finds the end.
struct FileText {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

// False when a read fails.
bool ReadToEnd(int fd, std::size_t sizeGuess, FileText& text) {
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

constexpr bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Upper bound for the line count of most files (LF and CR LF ends), so the
// line table is sized once.
std::size_t CountLineFeeds(const char* text, std::size_t size) {
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Each byte lane counts its hits (a hit is -1) for up to 255 blocks, then
  // the lanes are summed.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= size) {
    __m128i lanes = zero;
    for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, lf));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < size; ++i) count += text[i] == '\n' ? 1U : 0U;
  return count;
}

// Cuts text into lines and appends each as a view into the text. A line
// runs up to the next CR, LF or NUL; a CR takes an LF right after it along;
// a NUL ends the text, keeping the bytes before it on its line.
class LineCutter {
 public:
  LineCutter(TStringList& list, const char* text, std::size_t size, std::size_t room)
      : list_(list), text_(text), size_(size), room_(room) {}

  void Run() {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size_; i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i));
      const __m128i hits =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                       _mm_cmpeq_epi8(block, zero));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      while (mask != 0) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        mask &= mask - 1;
        if (!Break(i + bit)) return;
      }
    }
#endif
    for (; i < size_; ++i)
      if (IsLineBreak(text_[i]) && !Break(i)) return;
    if (start_ < size_) Add(start_, size_ - start_);
  }

 private:
  // Handles the break byte at pos; false once the text has ended.
  bool Break(std::size_t pos) {
    if (pos < start_) return true;  // the LF of a CR LF, already stepped over
    const char c = text_[pos];
    if (c == '\0') {
      if (pos > start_) Add(start_, pos - start_);
      return false;
    }
    Add(start_, pos - start_);
    start_ = pos + 1;
    if (c == '\r' && start_ < size_ && text_[start_] == '\n') ++start_;
    return true;
  }

  // Past the most lines a list may hold its count would wrap.
  void Add(std::size_t start, std::size_t size) {
    if (room_ == 0) throw EOutOfMemory();
    --room_;
    list_.AddView(text_ + start, size);
  }

  TStringList& list_;
  const char* text_;
  std::size_t size_;
  std::size_t room_;
  std::size_t start_ = 0;
};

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

void CutProblemLines(TStringList& list, const char* text, std::size_t size, std::size_t maxLines) {
  const auto count = static_cast<std::size_t>(list.Count());
  const std::size_t room = maxLines > count ? maxLines - count : 0;
  const bool endsWithLineFeed = size > 0 && text[size - 1] == '\n';
  list.Reserve(count + std::min(room, CountLineFeeds(text, size) + (endsWithLineFeed ? 0 : 1)));
  LineCutter(list, text, size, room).Run();
  list.ShrinkToFit();
}

void ReadProblemFile(TStringList& list, const AnsiString& path, std::size_t maxLines) {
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

  FileText text;
  if (!ReadToEnd(file.Get(), static_cast<std::size_t>(info.st_size), text)) throw fail();

  // Built aside and swapped in, so a failure leaves the caller's list as it was.
  TStringList fresh;
  CutProblemLines(fresh, text.data.get(), text.size, maxLines);
  if (fresh.Count() > 0) fresh.AdoptBuffer(std::move(text.data));
  list.Swap(fresh);
}

void WriteProblemFile(const TStringList& list, const AnsiString& path) {
  const QString name = ReadablePath(path);
  // A name that does not survive the trip through QString would be saved
  // under another name.
  if (path.empty() || path.find('\0') != AnsiString::npos ||
      QFile::encodeName(name) != PathBytes(path))
    throw EFCreateError(name);

  ReplaceFile(path, name, [&list](int fd) {
    ChunkWriter writer(fd);
    for (int i = 0; i < list.Count() && writer.Ok(); ++i) writer.PutLine(list.View(i));
    return writer.Flush();
  });
}
