#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "publish/answer_order.h"
#include "publish/problem_set.h"

// How much a finding matters: an error keeps the problem from being
// published, a warning is for the teacher to look at, a note is a fact.
enum class Severity { Error, Warning, Note };

// The ASCII name of a severity as the command line prints it.
std::string_view SeverityName(Severity severity);

// One finding of the set check. `problem` is 0 for a finding about the set
// as a whole; `rule` is a short ASCII name that scripts filter on
// ("lines", "rebuild", "ambiguous", ...); the message is for the teacher.
struct Finding {
  Severity severity = Severity::Note;
  std::string_view rule;
  std::int32_t problem = 0;
  QString message;
};

// A problem with its answer search and what the check found of it.
struct CheckedProblem {
  const Problem* problem = nullptr;
  AnswerSearch answer;
  bool HasError() const { return answer.None(); }
};

// The whole check of a set: the findings in problem order (set findings
// first), and every problem with its recovered answer.
struct SetCheck {
  std::vector<Finding> findings;
  std::vector<CheckedProblem> problems;
  std::int32_t Count(Severity severity) const;
};

// Checks every problem of the set. The set must outlive the result.
SetCheck CheckSet(const ProblemSet& set);
