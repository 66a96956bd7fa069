#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/problem_set.h"
#include "publish/set_check.h"

// Where a set is being exported to: what each target can hold differs.
enum class ExportTarget { Qti, Moodle };

// Something the teacher is told about an export: a problem left out (and
// why), or how a problem was written. `problem` is 0 for the set itself.
struct ExportNotice {
  Severity severity = Severity::Note;
  std::string_view rule;
  std::int32_t problem = 0;
  QString message;
};

// The problems an export writes, in set order, and what it says about the
// others.
struct ExportPlan {
  std::vector<const CheckedProblem*> problems;
  std::vector<ExportNotice> notices;
  std::int32_t leftOut = 0;
  // Digits of the problem numbers in the names, so that names sort in set order.
  int nameWidth = 3;
};

// Problems with an error, and blank ones, are left out of every export. Moodle's ordering
// question knows one correct order, refuses equal items and needs two, so
// for Moodle a problem with equal choices, with more than one accepted order
// or with fewer than two choices is left out too; QTI exports an ambiguous problem with every
// accepted order. The plan points into the check, which must outlive it.
ExportPlan PlanExport(const SetCheck& check, ExportTarget target);

// The short ASCII name of problem `number`: "Q" and the number, zero-padded.
std::string ProblemName(std::int32_t number, int width);

// The set's title, blanks trimmed, as UTF-8; `fallback` when it is empty.
std::string SetTitle(const ProblemSet& set, const QString& fallback);
