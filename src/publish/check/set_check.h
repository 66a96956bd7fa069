#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "publish/check/answer_order.h"
#include "publish/check/finding.h"
#include "publish/check/rule_catalogue.h"
#include "publish/set/problem_set.h"

// A problem with its answer search and what the check found of it.
struct CheckedProblem {
  const Problem* problem = nullptr;
  // The recovered answer. A problem without an English sentence has none,
  // so `orders` is empty exactly when the check found a `rebuild` error.
  AnswerSearch answer;
  // Every box of the problem is empty.
  bool blank = false;
  // A choice holds nothing but blanks: it would be an empty button, and it
  // fits anywhere in the sentence.
  bool blankChoice = false;
  // Where this problem's findings lie in SetCheck::findings.
  std::uint32_t firstFinding = 0;
  std::uint32_t findingCount = 0;

  bool HasError() const { return answer.None() || blankChoice; }
  // Fit to show a learner: an answer exists and the problem is not blank.
  bool Publishable() const { return !HasError() && !blank; }
};

// The whole check of a set: the findings in problem order (set findings
// first), and every problem with its recovered answer.
struct SetCheck {
  FindingList findings;
  std::vector<CheckedProblem> problems;
  std::int32_t Count(Severity severity) const;
  // The findings of problems[index], in rule order.
  FindingRun FindingsOf(std::size_t index) const;
  // The most serious severity among them; none when there are no findings.
  std::optional<Severity> WorstOf(std::size_t index) const;
  // Frees the findings once they have been reported: what an output writes
  // needs only the answers. Every problem has no findings afterwards.
  void DropFindings();
};

// Which findings of a problem a check keeps: one made for a single use
// (an output) may keep only those that use reads.
using FindingFilter = bool (*)(const CheckedProblem& checked, const Finding& finding);

// Checks every problem of the set. The set must outlive the result. With a
// filter, a problem keeps only the findings it passes; the set's own
// findings are always kept.
SetCheck CheckSet(const ProblemSet& set, FindingFilter keep = nullptr);
