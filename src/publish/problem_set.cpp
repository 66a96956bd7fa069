#include "publish/problem_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "problems/problem_file.h"

namespace {

// The editor's reader ends the text at a NUL byte and says nothing. The
// lines it kept are views into the text in file order, so the offset where
// the last one ends tells whether bytes were left: at most one line end may
// follow it, and anything more began with a NUL. Returns the NUL's line
// (from 1), or 0 when the text was read to its end.
std::int32_t FindNulLine(const TStringList& lines, const AnsiString& path) {
  std::size_t kept = 0;
  if (lines.Count() > 0) {
    const std::string_view first = lines.View(0);
    const std::string_view last = lines.View(lines.Count() - 1);
    kept = static_cast<std::size_t>(last.data() + last.size() - first.data());
  }
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file < 0) return 0;
  struct stat info {};
  std::array<char, 3> after{};
  ssize_t got = 0;
  if (::fstat(file, &info) == 0 && static_cast<std::size_t>(info.st_size) > kept)
    got = ::pread(file, after.data(), after.size(), static_cast<off_t>(kept));
  ::close(file);
  if (got <= 0) return 0;
  const auto size = static_cast<std::size_t>(got);
  // A NUL right after the last line's bytes is on that line; one after a
  // line end starts the next.
  if (after[0] == '\0') return lines.Count() > 0 ? lines.Count() : 1;
  std::size_t at = after[0] == '\r' && size > 1 && after[1] == '\n' ? 2 : 1;
  if (lines.Count() == 0 || at >= size || after[at] != '\0') return 0;
  return lines.Count() + 1;
}

}  // namespace

ProblemSet LoadProblemSet(const AnsiString& path) {
  TStringList lines;
  ReadProblemFile(lines, path);
  const std::int32_t nulLine = FindNulLine(lines, path);
  ProblemSet set = ProblemSetFromLines(std::move(lines));
  set.nulLine = nulLine;
  return set;
}

ProblemSet ProblemSetFromLines(TStringList lines) {
  ProblemSet set;
  set.lines = std::move(lines);
  const TStringList& l = set.lines;
  const std::int32_t n = l.Count();
  if (n > TitleLine) set.title = l.View(TitleLine);
  const std::int32_t body = n > 1 ? n - 1 : 0;
  const std::int32_t whole = body / RecordLines;
  set.strayLines = body % RecordLines;
  set.missingLines = set.strayLines == 0 ? 0 : RecordLines - set.strayLines;
  set.problems.reserve(static_cast<std::size_t>(whole));
  for (std::int32_t p = 0; p < whole; ++p) {
    const std::int32_t first = 1 + p * RecordLines;
    Problem problem;
    problem.number = p + 1;
    problem.japanese = l.View(first + SlotJapanese);
    problem.english = l.View(first + SlotEnglish);
    for (std::int32_t k = 0; k < ChoiceCount; ++k)
      problem.choices[static_cast<std::size_t>(k)] = l.View(first + SlotChoice1 + k);
    problem.sentenceEnd = l.View(first + SlotSentenceEnd);
    problem.sentenceStart = l.View(first + SlotSentenceStart);
    set.problems.push_back(problem);
  }
  return set;
}
