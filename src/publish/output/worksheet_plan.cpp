#include "publish/output/worksheet_plan.h"

#include <algorithm>

void UseWorksheetOptions(OutputPlan& plan, const WorksheetOptions& options) {
  // The findings come in plan order, so one pass takes their problems out.
  std::vector<Finding> beyond = AskBeyondAnswers(plan.problems, options.ask);
  if (!beyond.empty()) {
    auto next = beyond.begin();
    std::erase_if(plan.problems, [&](const CheckedProblem* checked) {
      if (next == beyond.end() || next->problem != checked->problem->number) return false;
      ++next;
      return true;
    });
  }
  for (Finding& finding : beyond) {
    // Only this test cannot ask it: the problem itself is sound.
    finding.severity = Severity::Warning;
    finding.message += QStringLiteral("（書き出しません）");
    plan.notices.push_back(std::move(finding));
    ++plan.leftOut;
  }
  if (plan.problems.empty()) return;
  if (options.shuffleProblems) {
    plan.notices.push_back({Severity::Note, rule::Renumbered, 0,
                            QStringLiteral("版ごとに問題の順を入れ替えて (1) から印刷します。"
                                           "解答に問題集の番号を添えます")});
    return;
  }
  for (Finding& note : PrintedNumberNotices(plan.problems)) plan.notices.push_back(std::move(note));
}
