/*
 * Turns a table file into bytes and imported problems into the lines of a set file. A table is
 * either memory-mapped or read whole. An existing set is checked to hold only whole problems
 * before new ones are appended after its records, and a new set starts with its title encoded in
 * code page 932. WriteSet writes a list of lines out in CR LF through WriteOutputFile, buffering
 * them into large chunks.
 */
#include "publish/import_set.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/exceptions.h"
#include "problems/problem_file.h"
#include "problems/problem_layout.h"
#include "problems/problem_lines.h"
#include "publish/huge_pages.h"
#include "publish/output_file.h"
#include "publish/read_failure.h"
#include "publish/same_file.h"

TableBytes ReadTableFile(const QString& path, const CutShortExit* mapOnCut) {
  TableBytes table;
  QFile file;
  const bool opened = path == QLatin1String("-")
                          ? file.open(stdin, QIODevice::ReadOnly)
                          : (file.setFileName(path), file.open(QIODevice::ReadOnly));
  // A directory is checked separately so that the failure names it, whatever open returned.
  if (!opened || QFileInfo(path).isDir()) {
    table.failure = QFileInfo(path).isDir()
                        ? QCoreApplication::translate("ImportSet", "Is a directory")
                        : file.errorString();
    return table;
  }
  // A pipe has no size: it is taken as 0, and all its bytes come from readAll below.
  const qint64 size = file.isSequential() ? 0 : file.size();
  // Mapping is tried only for a file with bytes; if MapFile returns nothing, the file is read
  // instead.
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
  // Left unzeroed because the read must fill all `size` bytes, or the function fails.
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bytes);
  AdviseHugePages(buffer.get(), bytes);
  const qint64 got = size > 0 ? file.read(buffer.get(), size) : 0;
  // Read only after a full read: this is a pipe's whole content, or whatever a file gained after
  // its size was taken.
  const QByteArray rest = got == size ? file.readAll() : QByteArray();
  if (got != size || file.error() != QFileDevice::NoError) {
    table.failure = file.errorString();
    return table;
  }
  if (rest.isEmpty()) {
    // The usual case: the buffer is handed over without a copy, with an array deleter to match the
    // array allocation.
    table.bytes = TableText(
        std::shared_ptr<const char>(buffer.release(), std::default_delete<const char[]>()), bytes);
  } else {
    // For a pipe, `bytes` is 0, so the string holds all of the input.
    std::string all;
    all.reserve(bytes + static_cast<std::size_t>(rest.size()));
    all.append(buffer.get(), bytes);
    all.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    table.bytes = TableText(std::move(all));
  }
  return table;
}

QString DefaultTitle(const QString& tablePath, const QString& setPath) {
  // completeBaseName drops only the last extension, so "sets/quiz.v2.csv" gives "quiz.v2".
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
    if (c == '\0')
      return QCoreApplication::translate(
                 "ImportSet", "line %1 holds a NUL byte, so the editor reads the set only up to it")
          .arg(line);
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end; a lone CR or LF counts as one each.
      if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
      ++lines;
      ++line;
      open = false;
    } else {
      open = true;
    }
  }
  // A last line with no line end still counts: "a\nb" is 2 lines, "a\n" is 1.
  if (open) ++lines;
  // A set is one title line plus RecordLines lines per problem; an empty file passes.
  if (lines == 0 || (lines - 1) % RecordLines == 0) return std::nullopt;
  // With R for RecordLines (above 2) and 2R + 3 lines, whole is 2, the stray lines start at 2 +
  // 2R, and there are 2 of them.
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

SetLines ImportedSetLines(const std::vector<ImportedProblem>& problems,
                          const ImportTarget& target) {
  SetLines result;
  // Writing the set over the table it was read from would destroy that table.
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
  // When both --append and --force are given, append takes precedence.
  if (exists && target.append) {
    try {
      ProblemFileText text = ReadProblemFileText(encoded.toStdString());
      if (const std::optional<QString> broken =
              WholeSetFailure(std::string_view(text.data.get(), text.size))) {
        result.failure = QCoreApplication::translate("ImportSet", "%1: %2; nothing was added")
                             .arg(target.path, broken.value());
        return result;
      }
      TStringList fresh;
      // The file's buffer moves into the list without a copy, and CutProblemLines splits it into
      // lines.
      fresh.AdoptText(
          std::move(text.data), text.size,
          [](std::string_view all, TStringList::TextLines& lines) { CutProblemLines(all, lines); });
      result.lines.Swap(fresh);
    } catch (const Exception& error) {
      result.failure = QCoreApplication::translate("CommandLine", "%1: cannot read: %2")
                           .arg(target.path, ReadFailureReason(target.path, error));
      return result;
    }
    // An empty file gets an empty title line, so the count is at least 1 and the division counts
    // only the whole problems after the title.
    if (result.lines.Count() == 0) result.lines.Add({});
    result.existingProblems = (result.lines.Count() - 1) / RecordLines;
  } else if (exists && !target.force) {
    result.failure = QCoreApplication::translate(
                         "ImportSet", "%1: exists; --force replaces it, --append adds to it")
                         .arg(target.path);
    return result;
  } else {
    // A title that code page 932 cannot hold stops the import before any problem is added.
    const std::optional<AnsiString> title = cp932::Encode(target.title);
    if (!title) {
      result.failure = QCoreApplication::translate(
                           "ImportSet", "the title \"%1\" holds a character Shift_JIS cannot hold")
                           .arg(target.title);
      return result;
    }
    result.lines.Add(*title);
  }
  AppendProblems(result.lines, problems);
  return result;
}

std::optional<QString> WriteSet(const TStringList& lines, const ImportTarget& target) {
  return WriteOutputFile(target.table, target.path, [&lines](QIODevice& device, QString&) {
    // Lines go out in large writes through one reused buffer.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::string chunk;
    // Two bytes past kChunk, so a chunk filled to the limit together with its CR LF needs no
    // regrowth.
    chunk.reserve(kChunk + 2);
    const auto flush = [&] {
      const bool ok = device.write(chunk.data(), static_cast<qint64>(chunk.size())) ==
                      static_cast<qint64>(chunk.size());
      chunk.clear();
      return ok;
    };
    for (std::int32_t i = 0; i < lines.Count(); ++i) {
      const std::string_view line = lines.View(i);
      // A line that would push the chunk past kChunk flushes it first: 1,048,000 bytes held plus a
      // 1,000-byte line and its CR LF exceed 1,048,576. A line longer than kChunk goes whole into
      // an empty chunk.
      if (chunk.size() + line.size() + 2 > kChunk && !chunk.empty() && !flush()) return false;
      chunk.append(line);
      chunk += "\r\n";
    }
    // The last partial chunk is written here; any short write makes the whole write fail.
    return chunk.empty() || flush();
  });
}
