#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>

// How much a finding matters: an error keeps the problem from being
// published (or a row from being imported), a warning is for the teacher to
// look at, a note is a fact.
enum class Severity : std::uint8_t { Error, Warning, Note };

// The ASCII name of a severity as the command line prints it.
std::string_view SeverityName(Severity severity);

// One finding of the set check, of an output's plan, or of the import.
// `problem` is the problem's number, or for the import the table's row as
// the spreadsheet numbers it (the header is row 1); 0 is the set or the
// table as a whole. `rule` is a name of the rule catalogue
// (rule_catalogue.h); the message is for the teacher, in the language
// installed when it was made (Japanese in the window and in check --json).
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
