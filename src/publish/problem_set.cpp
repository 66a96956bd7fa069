#include "publish/problem_set.h"

#include <array>
#include <cstring>
#include <utility>

#include "problems/problem_file.h"
#include "problems/problem_lines.h"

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
    problem.japanese = record_[SlotJapanese];
    problem.english = record_[SlotEnglish];
    for (std::int32_t k = 0; k < ChoiceCount; ++k)
      problem.choices[static_cast<std::size_t>(k)] = record_[SlotChoice1 + k];
    problem.sentenceEnd = record_[SlotSentenceEnd];
    problem.sentenceStart = record_[SlotSentenceStart];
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
  ProblemSet set;
  set.text = std::move(file.data);
  const std::string_view text(set.text.get(), file.size);
  ProblemCollector collector(set);
  CutProblemLines(text, collector);
  collector.Finish();
  set.nulLine = FindNulLine(text, collector.End(), set.lineCount);
  return set;
}

ProblemSet ProblemSetFromLines(TStringList lines) {
  ProblemSet set;
  set.lines = std::move(lines);
  const TStringList& l = set.lines;
  ProblemCollector collector(set);
  collector.Reserve(static_cast<std::size_t>(l.Count()));
  for (std::int32_t i = 0; i < l.Count(); ++i) collector.Add(l.View(i));
  collector.Finish();
  return set;
}
