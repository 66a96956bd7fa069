#include "publish/set/problem_set.h"

#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/exceptions.h"
#include "problems/problem_file.h"
#include "problems/problem_lines.h"

bool Problem::Hold(const Fields& fields) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
  const char* const base = fields.front().data() != nullptr ? fields.front().data() : "";
  std::array<std::uint32_t, RecordLines> offsets{};
  std::array<std::uint32_t, RecordLines> sizes{};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::string_view field = fields[k];
    const auto at = reinterpret_cast<std::uintptr_t>(field.data());
    const auto from = reinterpret_cast<std::uintptr_t>(base);
    const bool inReach = field.data() != nullptr && at >= from && at - from <= kMost &&
                         field.size() <= kMost - (at - from);
    // An empty field may point anywhere; where it is matters to no one.
    if (!inReach && !field.empty()) return false;
    offsets[k] = inReach ? static_cast<std::uint32_t>(at - from) : 0;
    sizes[k] = static_cast<std::uint32_t>(field.size());
  }
  base_ = base;
  offsets_ = offsets;
  sizes_ = sizes;
  return true;
}

namespace {

// Builds the set's problems as the lines come, eleven at a time after the
// title, so no table of every line is needed.
class ProblemCollector final : public ProblemLineSink {
 public:
  explicit ProblemCollector(ProblemSet& set) : set_(set) {}

  void Reserve(std::size_t count) override {
    if (count > 1) set_.problems.reserve((count - 1) / RecordLines);
  }

  void Add(std::string_view line) override {
    end_ = line.data() + line.size();
    if (set_.lineCount++ == TitleLine) {
      set_.title = line;
      return;
    }
    record_[static_cast<std::size_t>(slot_)] = line;
    if (++slot_ < RecordLines) return;
    slot_ = 0;
    Problem problem;
    problem.number = static_cast<std::int32_t>(set_.problems.size()) + 1;
    // Only a problem of more than 4 GB does not fit.
    if (!problem.Hold(record_))
      throw Exception(QStringLiteral("problem %1 is larger than 4 GB").arg(problem.number));
    set_.problems.push_back(problem);
  }

  // Once every line is in: lines past the last whole problem are counted.
  void Finish() {
    const std::int32_t body = set_.lineCount > 1 ? set_.lineCount - 1 : 0;
    set_.strayLines = body % RecordLines;
    set_.missingLines = set_.strayLines == 0 ? 0 : RecordLines - set_.strayLines;
  }

  // Where the last line's bytes end, or null before any line.
  const char* End() const { return end_; }

 private:
  ProblemSet& set_;
  std::array<std::string_view, RecordLines> record_{};
  std::int32_t slot_ = 0;
  const char* end_ = nullptr;
};

// The editor's reader ends the text at a NUL byte and says nothing. The
// lines are cut in order, so where the last one ends tells whether bytes
// were left: at most one line end may follow it, and anything more began
// with a NUL. Returns the NUL's line (from 1), or 0 when the text was read
// to its end.
std::int32_t FindNulLine(std::string_view text, const char* lastLineEnd, std::int32_t lines) {
  const std::size_t kept =
      lastLineEnd == nullptr ? 0 : static_cast<std::size_t>(lastLineEnd - text.data());
  if (kept >= text.size()) return 0;
  const std::string_view after = text.substr(kept, 3);
  // A NUL right after the last line's bytes is on that line; one after a
  // line end starts the next.
  if (after[0] == '\0') return lines > 0 ? lines : 1;
  const std::size_t at = after[0] == '\r' && after.size() > 1 && after[1] == '\n' ? 2 : 1;
  if (lines == 0 || at >= after.size() || after[at] != '\0') return 0;
  return lines + 1;
}

}  // namespace

ProblemSet LoadProblemSet(const AnsiString& path) {
  ProblemFileText file = ReadProblemFileText(path);
  return ProblemSetFromText(std::move(file.data), file.size);
}

ProblemSet ProblemSetFromText(std::unique_ptr<char[]> bytes, std::size_t size) {
  ProblemSet set;
  set.text = std::move(bytes);
  const std::string_view text(set.text.get(), size);
  ProblemCollector collector(set);
  CutProblemLines(text, collector);
  collector.Finish();
  set.nulLine = FindNulLine(text, collector.End(), set.lineCount);
  set.textSize = size;
  return set;
}

ProblemSet ProblemSetFromLines(const TStringList& lines) {
  // The lines go into one text, each followed by CR LF, as a file holds them.
  std::size_t size = 0;
  for (std::int32_t i = 0; i < lines.Count(); ++i) size += lines.View(i).size() + 2;
  ProblemSet set;
  set.text = std::make_unique_for_overwrite<char[]>(size + 1);
  char* at = set.text.get();
  ProblemCollector collector(set);
  collector.Reserve(static_cast<std::size_t>(lines.Count()));
  for (std::int32_t i = 0; i < lines.Count(); ++i) {
    const std::string_view line = lines.View(i);
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    collector.Add(std::string_view(at, line.size()));
    at += line.size();
    *at++ = '\r';
    *at++ = '\n';
  }
  collector.Finish();
  set.textSize = size;
  return set;
}
