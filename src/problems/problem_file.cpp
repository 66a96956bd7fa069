#include "problems/problem_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/exceptions.h"
#include "problems/problem_lines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

QByteArray PathBytes(const AnsiString& path) {
  return QByteArray(path.data(), static_cast<qsizetype>(path.size()));
}

QString ReadablePath(const AnsiString& path) { return QFile::decodeName(PathBytes(path)); }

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
  LineCutter(TStringList& list, const char* text, std::size_t size)
      : list_(list), text_(text), size_(size) {}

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
    if (start_ < size_) list_.AddView(text_ + start_, size_ - start_);
  }

 private:
  // Handles the break byte at pos; false once the text has ended.
  bool Break(std::size_t pos) {
    if (pos < start_) return true;  // the LF of a CR LF, already stepped over
    const char c = text_[pos];
    if (c == '\0') {
      if (pos > start_) list_.AddView(text_ + start_, pos - start_);
      return false;
    }
    list_.AddView(text_ + start_, pos - start_);
    start_ = pos + 1;
    if (c == '\r' && start_ < size_ && text_[start_] == '\n') ++start_;
    return true;
  }

  TStringList& list_;
  const char* text_;
  std::size_t size_;
  std::size_t start_ = 0;
};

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

void CutProblemLines(TStringList& list, const char* text, std::size_t size) {
  const bool endsWithLineFeed = size > 0 && text[size - 1] == '\n';
  list.Reserve(static_cast<std::size_t>(list.Count()) + CountLineFeeds(text, size) +
               (endsWithLineFeed ? 0 : 1));
  LineCutter(list, text, size).Run();
  list.ShrinkToFit();
}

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
  CutProblemLines(fresh, buffer.get(), got);
  if (fresh.Count() > 0) fresh.AdoptBuffer(std::move(buffer));
  list.Swap(fresh);
}

void WriteProblemFile(const TStringList& list, const AnsiString& path) {
  const QString name = ReadablePath(path);
  // A name that does not survive the trip through QString would be saved
  // under another name.
  if (path.empty() || path.find('\0') != AnsiString::npos ||
      QFile::encodeName(name) != PathBytes(path))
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
