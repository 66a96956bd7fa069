#include "publish/problem_set.h"

#include <utility>

#include "problems/problem_file.h"

ProblemSet LoadProblemSet(const AnsiString& path) {
  TStringList lines;
  ReadProblemFile(lines, path);
  return ProblemSetFromLines(std::move(lines));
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
