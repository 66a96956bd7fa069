/*
 * Decides which checked problems an export writes and what the teacher is told about the rest.
 * PlanExport walks the check's problems in set order. Each one either goes into plan.problems as a
 * pointer into the check, or gets one notice ending in kLeftOut and raises leftOut, with the first
 * failing rule giving the reason. ProblemName pads numbers to the plan's nameWidth, and SetTitle
 * gives the decoded title or a fallback.
 */
#include "publish/export_plan.h"

#include <algorithm>
#include <optional>

#include "platform/cp932.h"
#include "publish/answer_order.h"
#include "publish/xml_text.h"

namespace {

const QString kLeftOut = QStringLiteral("（書き出しません）");

// The first choice whose compare form another choice repeats, if any.
std::optional<std::string_view> RepeatedChoice(const CheckedProblem& checked) {
  // filled holds indices into the problem's choices. Every pair is compared, and the earlier of
  // the first equal pair is returned, trimmed and still in code page 932: with forms A, B, A it is
  // the first A.
  const ChoiceOrder& filled = checked.answer.filled;
  std::vector<std::string> forms;
  for (std::int32_t slot : filled)
    forms.push_back(CompareForm(checked.problem->choices[static_cast<std::size_t>(slot)]));
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (std::size_t j = i + 1; j < forms.size(); ++j)
      if (forms[i] == forms[j])
        return xml::TrimBlanks(checked.problem->choices[static_cast<std::size_t>(filled[i])]);
  return std::nullopt;
}

// Counts decimal digits by repeated division: 7 gives 1, 1234 gives 4, and any negative number
// gives 1.
int Digits(std::int32_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

ExportPlan PlanExport(const SetCheck& check, ExportTarget target) {
  ExportPlan plan;
  // The last problem's number sets the width, never under 3: a set ending at problem 1234 gets 4,
  // and problem 7 is then named Q0007.
  if (!check.problems.empty())
    plan.nameWidth = std::max(3, Digits(check.problems.back().problem->number));
  // The set's own errors (stray lines) leave those lines out.
  for (const Finding& finding : check.findings)
    if (finding.problem == 0 && finding.severity == Severity::Error)
      plan.notices.push_back({Severity::Error, finding.rule, 0, finding.message + kLeftOut});

  for (std::size_t index = 0; index < check.problems.size(); ++index) {
    const CheckedProblem& checked = check.problems[index];
    const std::int32_t number = checked.problem->number;
    if (!checked.Publishable()) {
      // An error says why; a problem without an error here is a blank one.
      const Severity worst = checked.HasError() ? Severity::Error : Severity::Warning;
      bool named = false;
      for (const Finding& f : check.FindingsOf(index)) {
        // Only findings of the worst severity name the reason. When that severity is a warning,
        // only the Blank rule counts, so an unrelated warning never explains a left-out problem.
        if (f.severity != worst || (worst == Severity::Warning && f.rule != rule::Blank)) continue;
        plan.notices.push_back({f.severity, f.rule, number, f.message + kLeftOut});
        named = true;
      }
      // When no finding qualified, a generic notice still accounts for the problem, under Rebuild
      // for an error and Blank otherwise.
      if (!named)
        plan.notices.push_back({worst, checked.HasError() ? rule::Rebuild : rule::Blank, number,
                                QStringLiteral("書き出せない問題です") + kLeftOut});
      ++plan.leftOut;
      continue;
    }
    // Moodle keeps an ordering question of fewer than two items broken in
    // the bank and silently drops every question after it.
    const std::size_t items = checked.answer.filled.size();
    if (target == ExportTarget::Moodle && items < 2) {
      plan.notices.push_back(
          {Severity::Warning, rule::Few, number,
           (items == 0 ? QStringLiteral("選択枝がありません")
                       : QStringLiteral("選択枝が %1 個しかありません").arg(items)) +
               QStringLiteral("。Moodle の並べ替え問題には 2 個以上要ります") + kLeftOut});
      ++plan.leftOut;
      continue;
    }
    const std::uint64_t orders = checked.answer.orderCount;
    const std::optional<std::string_view> repeated =
        target == ExportTarget::Moodle ? RepeatedChoice(checked) : std::nullopt;
    if (repeated) {
      plan.notices.push_back(
          {Severity::Warning, rule::Duplicate, number,
           QStringLiteral("同じ選択枝「%1」が2つあります。Moodle は同じ項目を受け付けません")
                   .arg(cp932::Decode(*repeated)) +
               kLeftOut});
      ++plan.leftOut;
      continue;
    }
    if (target == ExportTarget::Moodle && orders > 1) {
      plan.notices.push_back(
          {Severity::Warning, rule::Ambiguous, number,
           QStringLiteral(
               "正解の順が %1 通りあります。Moodle の並べ替え問題は正解の順を1つしか持てません")
                   .arg(orders) +
               kLeftOut});
      ++plan.leftOut;
      continue;
    }
    if (target == ExportTarget::Qti && orders > QtiOrderLimit) {
      plan.notices.push_back(
          {Severity::Warning, rule::Ambiguous, number,
           QStringLiteral("正解の順が %1 通りあります。QTI には %2 通りまでしか書き出しません")
                   .arg(orders)
                   .arg(QtiOrderLimit) +
               kLeftOut});
      ++plan.leftOut;
      continue;
    }
    // Moodle problems with several orders were left out above, so this note only reaches QTI
    // problems with up to QtiOrderLimit orders.
    if (orders > 1)
      plan.notices.push_back(
          {Severity::Note, rule::Ambiguous, number,
           QStringLiteral("正解の順が %1 通りあります。どの順も正解として書き出します")
               .arg(orders)});
    plan.problems.push_back(&checked);
  }
  return plan;
}

// The width only pads: ProblemName(42, 3) is Q042, and ProblemName(12345, 3) is Q12345, never cut.
std::string ProblemName(std::int32_t number, int width) {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return "Q" + digits;
}

std::string SetTitle(const ProblemSet& set, const QString& fallback) {
  const std::string_view title = xml::TrimBlanks(set.title);
  // The fallback is taken as given, while a set title is trimmed and then decoded from code page
  // 932.
  if (title.empty()) return fallback.toStdString();
  return cp932::Decode(title).toStdString();
}
