#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "publish/answer_order.h"
#include "publish/problem_set.h"

// How much a finding matters: an error keeps the problem from being
// published, a warning is for the teacher to look at, a note is a fact.
enum class Severity : std::uint8_t { Error, Warning, Note };

// The ASCII name of a severity as the command line prints it.
std::string_view SeverityName(Severity severity);

// The rule names, short ASCII words that scripts filter on.
namespace rule {
inline constexpr std::string_view Lines = "lines";               // error, set
inline constexpr std::string_view Rebuild = "rebuild";           // error
inline constexpr std::string_view BlankChoice = "blank-choice";  // error
inline constexpr std::string_view Empty = "empty";               // warning
inline constexpr std::string_view Blank = "blank";               // warning
inline constexpr std::string_view Few = "few";                   // warning
inline constexpr std::string_view Gap = "gap";                   // warning
inline constexpr std::string_view Ambiguous = "ambiguous";       // warning
inline constexpr std::string_view Unshuffled = "unshuffled";     // warning
inline constexpr std::string_view Duplicate = "duplicate";       // warning
inline constexpr std::string_view Bytes = "bytes";               // note, set (title) or problem
inline constexpr std::string_view ExtraWord = "extra-word";   // warning, Moodle's left-out notice
inline constexpr std::string_view Renumbered = "renumbered";  // note, a printed sheet's numbers
}  // namespace rule

// One finding of the set check. `problem` is 0 for a finding about the set
// as a whole; `rule` is one of the names above; the message is for the
// teacher, in Japanese as the editor's own texts are.
struct Finding {
  Finding() = default;
  Finding(Severity severityOf, std::string_view ruleName, std::int32_t problemNumber, QString text)
      : message(std::move(text)), rule(ruleName), problem(problemNumber), severity(severityOf) {}

  // Largest first: a hostile set can hold a few findings for each of a
  // million problems.
  QString message;
  std::string_view rule;
  std::int32_t problem = 0;
  Severity severity = Severity::Note;
};

// The findings of a set. A deque, as a vector that doubles holds up to
// three times the findings while it grows, and a large set has a few for
// each problem.
using FindingList = std::deque<Finding>;
// The findings of one problem, side by side in the list.
struct FindingRun {
  FindingList::const_iterator first, last;
  FindingList::const_iterator begin() const { return first; }
  FindingList::const_iterator end() const { return last; }
  bool empty() const { return first == last; }
  std::size_t size() const { return static_cast<std::size_t>(last - first); }
  const Finding& operator[](std::size_t index) const {
    return first[static_cast<FindingList::difference_type>(index)];
  }
};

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
