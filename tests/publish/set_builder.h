#pragma once

// Builds a problem set in memory for the export tests: texts are given as
// UTF-8 and stored as code page 932, as a problem file holds them.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/string_list.h"
#include "publish/set/problem_set.h"

struct ProblemText {
  const char16_t* japanese;
  const char16_t* english;
  std::vector<const char16_t*> choices;
  const char16_t* end;
  const char16_t* start;
};

template <typename Problems>
ProblemSet BuildSetOf(const char16_t* title, const Problems& problems) {
  TStringList lines;
  lines.Add(cp932::FromUnicode(title));
  for (const ProblemText& p : problems) {
    lines.Add(cp932::FromUnicode(p.japanese));
    lines.Add(cp932::FromUnicode(p.english));
    for (std::size_t k = 0; k < 7; ++k)
      lines.Add(k < p.choices.size() ? cp932::FromUnicode(p.choices[k]) : std::string());
    lines.Add(cp932::FromUnicode(p.end));
    lines.Add(cp932::FromUnicode(p.start));
  }
  return ProblemSetFromLines(std::move(lines));
}

inline ProblemSet BuildSet(const char16_t* title, std::initializer_list<ProblemText> problems) {
  return BuildSetOf(title, problems);
}

inline ProblemSet BuildSet(const char16_t* title, const std::vector<ProblemText>& problems) {
  return BuildSetOf(title, problems);
}

// A one-extra-word problem: "the" is the choice the learner leaves out.
inline const ProblemText kExtraWordProblem = {u"私は毎朝学校へ行きます。（1語不要）",
                                              u"I go to school every morning.",
                                              {u"every morning", u"go", u"the", u"to school"},
                                              u".",
                                              u"I"};
