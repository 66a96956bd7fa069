#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "publish/check/set_check.h"
#include "publish/output/problem_choice.h"
#include "publish/set/problem_set.h"

// The outputs of a set: what each can hold differs.
enum class OutputKind { Page, Worksheet, Qti, Moodle, Table, Scorm, Results };

struct ClassTally;

// The problems an output writes, in set order, and what it says about the
// others: every problem left out has a notice with the reason, and a
// problem written that would give its answer away has a warning. Notices
// are findings, so they read as the check's own lines do. What the output
// is asked for beside its problems is in OutputOptions, not here.
struct OutputPlan {
  // The check the problems point into.
  const SetCheck* check = nullptr;
  std::vector<const CheckedProblem*> problems;
  FindingList notices;
  // Problems left out, lines past the last whole problem counted as one.
  std::int32_t leftOut = 0;
  // Digits of the problem numbers in the names, so that names sort in set order.
  int nameWidth = 3;
  // A class's tally, read by its row from the files after the set.
  std::shared_ptr<const ClassTally> tally;
};

// Problems with an error, and blank ones, are left out of every output.
// Moodle's questions know one correct order and refuse equal items, and its
// ordering question wants at least two, so for Moodle a problem with equal
// choices or with more than one accepted order is left out too, and so is
// an ordinary problem of fewer than two choices (a one-extra-word problem
// goes out as a drag-into-text question, which may have one gap); the other
// outputs take an ambiguous problem with every accepted order, QTI up to
// QtiOrderLimit of them. Given the set, the plan also says what Moodle makes
// of its title. A table holds every problem, errors and all, and says only
// that lines past the last whole problem are not in it. Given a choice of
// problems, the plan takes those only and says nothing of the others. The
// plan points into the check, which must outlive it.
OutputPlan PlanOutput(const SetCheck& check, OutputKind kind, const ProblemSet* set = nullptr,
                      const ProblemChoice& chosen = {});

// A printed sheet numbers its problems (1), (2), ... without gaps; where
// that is not the set's number, a note names the set's problem for each
// printed number, a run of them in one line ("問題 4〜20 は (3)〜(19) として
// 印刷します").
FindingList PrintedNumberNotices(const std::vector<const CheckedProblem*>& problems);

// Whether PlanOutput reads this finding of the problem: it reads all those
// of a problem it leaves out, and the warnings that a problem written gives
// its answer away. A check made only to plan an output needs keep no more.
bool PlanReads(const CheckedProblem& checked, const Finding& finding);

// The short ASCII name of problem `number`: "Q" and the number, zero-padded.
std::string ProblemName(std::int32_t number, int width);
