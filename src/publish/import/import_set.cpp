/*
 * Reads a table file into memory, checks that an existing problem set is whole, builds the bytes
 * of a set with the imported problems after a title or after the set's own lines, and writes them
 * out. ReadTableFile maps a regular file when asked to, and otherwise reads it into one buffer,
 * joining on whatever a pipe gives beyond the size it first had. ImportedSetLines refuses unusable
 * targets and, when appending, reads and checks the existing set. It then sizes one buffer exactly
 * in a counting pass and fills it in a second pass that cuts lines the same way. WriteSet hands
 * that buffer to WriteOutputFile in 4 MiB chunks.
 */
#include "publish/import/import_set.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/exceptions.h"
#include "problems/problem_file.h"
#include "problems/problem_layout.h"
#include "problems/problem_lines.h"
#include "publish/common/huge_pages.h"
#include "publish/common/output_file.h"
#include "publish/common/read_failure.h"
#include "publish/common/same_file.h"

TableBytes ReadTableFile(const QString& path, const CutShortExit* mapOnCut) {
  TableBytes table;
  QFile file;
  const bool opened = path == QLatin1String("-")
                          ? file.open(stdin, QIODevice::ReadOnly)
                          : (file.setFileName(path), file.open(QIODevice::ReadOnly));
  // A directory is refused even when the open succeeded, and gets its own message instead of the
  // device's error.
  if (!opened || QFileInfo(path).isDir()) {
    table.failure = QFileInfo(path).isDir()
                        ? QCoreApplication::translate("ImportSet", "Is a directory")
                        : file.errorString();
    return table;
  }
  // A sequential device is taken as size 0, so mapping is skipped and all of its bytes come from
  // readAll below.
  const qint64 size = file.isSequential() ? 0 : file.size();
  // Mapping is tried only when the caller passes an exit for a cut-short file and the size is
  // known. When MapFile gives nothing, the file is read as below.
  if (mapOnCut != nullptr && size > 0) {
    if (std::optional<TableText> mapped =
            MapFile(file.handle(), static_cast<std::size_t>(size), *mapOnCut)) {
      table.bytes = *std::move(mapped);
      return table;
    }
  }
  // Otherwise read straight into a buffer that is not cleared first;
  // whatever a pipe (or a file that grew) holds beyond that comes after.
  const auto bytes = static_cast<std::size_t>(size);
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bytes);
  AdviseHugePages(buffer.get(), bytes);
  // With size 0 no read is made and got equals size, so readAll takes all the input. A 10-byte
  // file read whole gives got 10, and rest holds anything added after the size was taken.
  const qint64 got = size > 0 ? file.read(buffer.get(), size) : 0;
  const QByteArray rest = got == size ? file.readAll() : QByteArray();
  if (got != size || file.error() != QFileDevice::NoError) {
    table.failure = file.errorString();
    return table;
  }
  // When nothing came beyond the size, the buffer itself becomes the text through a shared_ptr
  // with an array deleter. Otherwise both parts are joined into one string.
  if (rest.isEmpty()) {
    table.bytes = TableText(
        std::shared_ptr<const char>(buffer.release(), std::default_delete<const char[]>()), bytes);
  } else {
    std::string all;
    all.reserve(bytes + static_cast<std::size_t>(rest.size()));
    all.append(buffer.get(), bytes);
    all.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    table.bytes = TableText(std::move(all));
  }
  return table;
}

// completeBaseName drops only the last suffix, so a table "quiz.v2.csv" gives the title "quiz.v2".
QString DefaultTitle(const QString& tablePath, const QString& setPath) {
  const QString from = tablePath == QLatin1String("-") ? setPath : tablePath;
  return QFileInfo(from).completeBaseName();
}

std::optional<QString> WholeSetFailure(std::string_view bytes) {
  // Lines end at CR, LF or CR LF; a final line end adds no empty line.
  std::int64_t line = 1;
  std::int64_t lines = 0;
  bool open = false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    // The first NUL ends the scan at once, and the message names the line it lies on.
    if (c == '\0')
      return QCoreApplication::translate(
                 "ImportSet", "line %1 holds a NUL byte, so the editor reads the set only up to it")
          .arg(line);
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, and the ++at steps over its LF.
      if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
      ++lines;
      ++line;
      open = false;
    } else {
      open = true;
    }
  }
  // A last line with no line end still counts.
  if (open) ++lines;
  // A whole set is one title line followed by RecordLines lines per problem, so lines - 1 must be
  // a multiple of RecordLines. A set with no lines at all also counts as whole.
  if (lines == 0 || (lines - 1) % RecordLines == 0) return std::nullopt;
  const std::int64_t whole = (lines - 1) / RecordLines;
  const std::int64_t first = 2 + whole * RecordLines;
  const std::int64_t stray = lines - first + 1;
  if (stray == 1)
    return QCoreApplication::translate("ImportSet",
                                       "line %1 makes no whole problem (1 line, a problem has %2)")
        .arg(first)
        .arg(RecordLines);
  return QCoreApplication::translate(
             "ImportSet", "lines %1 to %2 make no whole problem (%3 lines, a problem has %4)")
      .arg(first)
      .arg(lines)
      .arg(stray)
      .arg(RecordLines);
}

namespace {

// The lines of a set's bytes, cut as the editor cuts them, each written
// followed by CR LF: first counted, then put into place.
class SetLineCopy final : public ProblemLineSink {
 public:
  explicit SetLineCopy(char* to) : to_(to) {}
  // Nothing needs reserving: the first pass only counts, and the second writes into a buffer
  // already sized by it.
  void Reserve(std::size_t) override {}
  void Add(std::string_view line) override {
    ++lines_;
    // A null target makes this a counting pass, in which lines and bytes grow but nothing is
    // written.
    if (to_ != nullptr) {
      if (!line.empty()) std::memcpy(to_ + bytes_, line.data(), line.size());
      to_[bytes_ + line.size()] = '\r';
      to_[bytes_ + line.size() + 1] = '\n';
    }
    // Each line costs its length plus 2 for CR LF, the same sum the copying pass writes.
    bytes_ += line.size() + 2;
  }
  std::size_t Bytes() const { return bytes_; }
  std::int32_t Lines() const { return lines_; }

 private:
  char* to_;
  std::size_t bytes_ = 0;
  std::int32_t lines_ = 0;
};

// Writes the line and then CR LF, returning the position just past them. The caller must have room
// for line.size() + 2 bytes.
char* PutLine(char* to, std::string_view line) {
  if (!line.empty()) std::memcpy(to, line.data(), line.size());
  to += line.size();
  *to++ = '\r';
  *to++ = '\n';
  return to;
}

}  // namespace

SetLines ImportedSetLines(const std::vector<ImportedProblem>& problems,
                          const ImportTarget& target) {
  SetLines result;
  // The table path is empty for standard input or pasted text, so only a named table is compared
  // with the target.
  if (!target.table.isEmpty() && SameFile(target.table, target.path)) {
    result.failure =
        QCoreApplication::translate("ImportSet", "%1: is the table itself; nothing was written")
            .arg(target.path);
    return result;
  }
  // A link, a FIFO, a device or a folder is refused before anything is read
  // from it: an appended set is read through the same path it is written to.
  if (std::optional<QString> refusal = OutputRefusal(QString(), target.path)) {
    result.failure = *refusal;
    return result;
  }
  const QByteArray encoded = QFile::encodeName(target.path);
  const bool exists = QFileInfo::exists(target.path);
  // What comes before the problems: the set's own lines, or a title.
  ProblemFileText existing;
  std::size_t headBytes = 0;
  bool copyExisting = false;
  AnsiString title;
  if (exists && target.append) {
    try {
      existing = ReadProblemFileText(encoded.toStdString());
    } catch (const Exception& error) {
      result.failure = QCoreApplication::translate("CommandLine", "%1: cannot read: %2")
                           .arg(target.path, ReadFailureReason(target.path, error));
      return result;
    }
    const std::string_view bytes(existing.data.get(), existing.size);
    if (const std::optional<QString> broken = WholeSetFailure(bytes)) {
      result.failure = QCoreApplication::translate("ImportSet", "%1: %2; nothing was added")
                           .arg(target.path, broken.value());
      return result;
    }
    // This first pass has no buffer; it counts the lines and bytes that the copy below will need.
    SetLineCopy count(nullptr);
    CutProblemLines(bytes, count);
    // A set of no line at all gets an empty title.
    copyExisting = count.Lines() > 0;
    // The 2 bytes are the CR LF of that empty title line, which PutLine writes below from the
    // default-empty title.
    headBytes = copyExisting ? count.Bytes() : 2;
    // The first line is the title, so 9 lines with a RecordLines of 4 make 2 existing problems.
    result.existingProblems = count.Lines() == 0 ? 0 : (count.Lines() - 1) / RecordLines;
  } else if (exists && !target.force) {
    result.failure = QCoreApplication::translate(
                         "ImportSet", "%1: exists; --force replaces it, --append adds to it")
                         .arg(target.path);
    return result;
  } else {
    // A new set's title must encode to code page 932, and its line costs its bytes plus CR LF.
    const std::optional<AnsiString> encodedTitle = cp932::Encode(target.title);
    if (!encodedTitle) {
      result.failure = QCoreApplication::translate(
                           "ImportSet", "the title \"%1\" holds a character Shift_JIS cannot hold")
                           .arg(target.title);
      return result;
    }
    title = *encodedTitle;
    headBytes = title.size() + 2;
  }
  // The size is summed exactly from the head and from every problem line plus 2 each, so the
  // writes below fill the buffer to the byte.
  std::size_t size = headBytes;
  for (const ImportedProblem& problem : problems)
    for (std::size_t k = 0; k < RecordLines; ++k) size += problem.Line(k).size() + 2;
  // One byte more, as a read file has, for a reader that looks one past the end.
  result.lines.bytes = std::make_unique_for_overwrite<char[]>(size + 1);
  AdviseHugePages(result.lines.bytes.get(), size + 1);
  char* to = result.lines.bytes.get();
  // The copy uses the same cutting as the count, so it writes exactly headBytes.
  if (copyExisting) {
    SetLineCopy copy(to);
    CutProblemLines(std::string_view(existing.data.get(), existing.size), copy);
    to += copy.Bytes();
  } else {
    to = PutLine(to, title);
  }
  // The existing set's bytes are released once copied, before the problems are written.
  existing.data.reset();
  for (const ImportedProblem& problem : problems)
    for (std::size_t k = 0; k < RecordLines; ++k) to = PutLine(to, problem.Line(k));
  *to = '\0';
  // The recorded size leaves out the trailing NUL.
  result.lines.size = size;
  return result;
}

std::optional<QString> WriteSet(const SetText& text, const ImportTarget& target) {
  // WriteOutputFile performs the write itself; the callback only streams the buffer, and returns
  // false on any short write.
  return WriteOutputFile(target.table, target.path, [&text](QIODevice& device, QString&) {
    // Large writes, each a whole number of bytes of the one buffer.
    constexpr std::size_t kChunk = std::size_t{4} << 20;
    // A 10 MiB set, for example, goes out as 4, 4 and 2 MiB.
    for (std::size_t at = 0; at < text.size; at += kChunk) {
      const std::size_t bytes = std::min(kChunk, text.size - at);
      if (device.write(text.bytes.get() + at, static_cast<qint64>(bytes)) !=
          static_cast<qint64>(bytes))
        return false;
    }
    return true;
  });
}
