/*
 * Applies the worksheet options to an output plan. It drops problems an asked position cannot
 * reach, turning each finding into a warning notice, and then adds the numbering notes.
 */
#include "publish/output/worksheet_plan.h"

#include <QCoreApplication>
#include <algorithm>

void UseWorksheetOptions(OutputPlan& plan, const WorksheetOptions& options) {
  // The findings come in plan order, so one pass takes their problems out.
  std::vector<Finding> beyond = AskBeyondAnswers(plan.problems, options.ask);
  if (!beyond.empty()) {
    auto next = beyond.begin();
    // The cursor moves only on a match, so this needs one finding per problem, in plan order, as
    // AskBeyondAnswers gives them.
    std::erase_if(plan.problems, [&](const CheckedProblem* checked) {
      if (next == beyond.end() || next->problem != checked->problem->number) return false;
      ++next;
      return true;
    });
  }
  for (Finding& finding : beyond) {
    // Only this test cannot ask it: the problem itself is sound.
    finding.severity = Severity::Warning;
    finding.message += QCoreApplication::translate("OutputPlan", " (not written)");
    plan.notices.push_back(std::move(finding));
    ++plan.leftOut;
  }
  if (plan.problems.empty()) return;
  // Each version numbers shuffled problems differently, so one general note takes the place of the
  // per-number notes.
  if (options.shuffleProblems) {
    plan.notices.push_back(
        {Severity::Note, rule::Renumbered, 0,
         QCoreApplication::translate("OutputPlan",
                                     "Each version prints the problems in another order from (1); "
                                     "the key gives each its number in the set")});
    return;
  }
  for (Finding& note : PrintedNumberNotices(plan.problems)) plan.notices.push_back(std::move(note));
}
