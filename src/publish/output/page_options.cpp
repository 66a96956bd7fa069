/*
 * Rewrites a plan's notices when the page shuffles its choices. It merges the existing notices
 * with new Unshuffled warnings in a single forward walk over both lists, so both must be in
 * ascending problem number.
 */
#include "publish/output/page_options.h"

#include <QCoreApplication>
#include <cstdint>
#include <vector>

#include "publish/check/answer_giveaway.h"
#include "publish/output/output_plan.h"

void UsePageOptions(OutputPlan& plan, const PageOptions& options) {
  if (!options.shuffle) return;
  // One pass over the notices, which are in problem order as the plan's
  // problems are. A single choice keeps its own warnings, which say as much.
  const std::vector<const CheckedProblem*>& problems = plan.problems;
  FindingList notices;
  std::size_t next = 0;
  // Moves `next` past each problem numbered below `number`, warning on any with two or more
  // choices whose every order is right. For example, before a notice of problem 5, problems below
  // 5 get their warnings first.
  auto finishBelow = [&](std::int32_t number) {
    for (; next < problems.size() && problems[next]->problem->number < number; ++next)
      if (problems[next]->answer.filled.size() >= 2 && EveryOrderRight(problems[next]->answer))
        notices.push_back(
            {Severity::Warning, rule::Unshuffled, problems[next]->problem->number,
             QCoreApplication::translate("OutputPlan",
                                         "Every order of the choices is right (written as they "
                                         "stand, so that it gives the answer away)")});
  };
  for (Finding& notice : plan.notices) {
    finishBelow(notice.problem);
    const bool dealt = next < problems.size() &&
                       problems[next]->problem->number == notice.problem &&
                       problems[next]->answer.filled.size() >= 2;
    // A problem with two or more choices is dealt anew, so its stored order no longer gives the
    // answer away and the old Unshuffled notice is dropped.
    if (dealt && notice.rule == rule::Unshuffled) continue;
    notices.push_back(std::move(notice));
  }
  // INT32_MAX lets the problems after the last notice get their warnings too.
  finishBelow(INT32_MAX);
  plan.notices = std::move(notices);
}
