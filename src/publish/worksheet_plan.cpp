#include "publish/worksheet_plan.h"

#include <algorithm>

namespace {

constexpr std::string_view kNumberRule = "number";

// "4" or "4〜20", each number as `mark` shows it.
QString Span(std::int32_t first, std::int32_t last, const QString& mark) {
  const QString one = mark.arg(first);
  return first == last ? one : one + QStringLiteral("〜") + mark.arg(last);
}

// One note for each run of problems whose printed number is their set
// number less the same amount, so a test with one problem left out says
// so in one line.
void NoteRenumbered(OutputPlan& plan) {
  const std::vector<const CheckedProblem*>& problems = plan.problems;
  std::size_t begin = 0;
  while (begin < problems.size()) {
    const std::int32_t shift = problems[begin]->problem->number - static_cast<std::int32_t>(begin);
    std::size_t end = begin + 1;
    while (end < problems.size() &&
           problems[end]->problem->number - static_cast<std::int32_t>(end) == shift)
      ++end;
    if (shift != 1) {
      const auto first = static_cast<std::int32_t>(begin) + 1;
      const auto last = static_cast<std::int32_t>(end);
      plan.notices.push_back({Severity::Note, kNumberRule, problems[begin]->problem->number,
                              QStringLiteral("問題 ") +
                                  Span(first + shift - 1, last + shift - 1, QStringLiteral("%1")) +
                                  QStringLiteral(" は ") +
                                  Span(first, last, QStringLiteral("(%1)")) +
                                  QStringLiteral(" として印刷します")});
    }
    begin = end;
  }
}

}  // namespace

void UseWorksheetOptions(OutputPlan& plan, const WorksheetOptions& options) {
  plan.worksheet = options;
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
    plan.notices.push_back({Severity::Note, kNumberRule, 0,
                            QStringLiteral("版ごとに問題の順を入れ替えて (1) から印刷します。"
                                           "解答に問題集の番号を添えます")});
    return;
  }
  NoteRenumbered(plan);
}
