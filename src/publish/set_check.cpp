#include "publish/set_check.h"

#include <algorithm>

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  return "note";
}

std::int32_t SetCheck::Count(Severity severity) const {
  return static_cast<std::int32_t>(std::count_if(
      findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}

SetCheck CheckSet(const ProblemSet& set) {
  SetCheck check;
  if (set.strayLines != 0)
    check.findings.push_back(
        {Severity::Error, "lines", 0,
         QStringLiteral("最後の問題が %1 行足りません（余分な行が %2 行あります）")
             .arg(set.missingLines)
             .arg(set.strayLines)});
  check.problems.reserve(set.problems.size());
  for (const Problem& problem : set.problems) {
    CheckedProblem checked{&problem, FindAnswerOrders(problem)};
    if (checked.answer.None())
      check.findings.push_back({Severity::Error, "rebuild", problem.number,
                                QStringLiteral("選択枝のどの順でも英文になりません")});
    check.problems.push_back(std::move(checked));
  }
  return check;
}
