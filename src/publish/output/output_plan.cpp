#include "publish/output/output_plan.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

#include "platform/cp932.h"
#include "publish/check/answer_order.h"
#include "publish/check/shared_messages.h"
#include "publish/output/moodle_category.h"
#include "publish/output/output_text.h"
#include "publish/output/output_title.h"

namespace {

// Made when said, in the language installed by then.
QString LeftOut() { return QCoreApplication::translate("OutputPlan", " (not written)"); }

// The first choice whose compare form another choice repeats, if any.
std::optional<std::string_view> RepeatedChoice(const CheckedProblem& checked) {
  const ChoiceOrder& filled = checked.answer.filled;
  const auto choice = [&](std::size_t at) {
    return checked.problem->choice(static_cast<std::size_t>(filled[at]));
  };
  for (std::size_t i = 0; i < filled.size(); ++i)
    for (std::size_t j = i + 1; j < filled.size(); ++j)
      if (SameCompareForm(choice(i), choice(j))) return TrimBlanks(choice(i));
  return std::nullopt;
}

int Digits(std::int32_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

// Why a problem the output could take is still left out of it, if it is.
std::optional<Finding> LeftOutOf(OutputKind kind, const CheckedProblem& checked) {
  const std::int32_t number = checked.problem->number;
  const std::size_t items = checked.answer.filled.size();
  if (kind == OutputKind::Qti && checked.answer.orderCount > QtiOrderLimit)
    return Finding{
        Severity::Warning, rule::Ambiguous, number,
        QCoreApplication::translate("OutputPlan", "%1 orders are right; QTI takes at most %2")
            .arg(checked.answer.orderCount)
            .arg(QtiOrderLimit)};
  if (kind != OutputKind::Moodle) return std::nullopt;
  // A one-extra-word problem becomes a drag-into-text question, every other
  // an ordering question; each knows one right answer and no equal pieces.
  const bool gaps = checked.answer.leaveOut > 0;
  const QString question =
      gaps ? QCoreApplication::translate("OutputPlan", "a Moodle drag and drop into text question")
           : QCoreApplication::translate("OutputPlan", "a Moodle ordering question");
  // Moodle keeps an ordering question of fewer than two items broken in
  // the bank and silently drops every question after it.
  if (!gaps && items < 2)
    return Finding{
        Severity::Warning, rule::Few, number,
        (items == 0 ? QCoreApplication::translate("OutputPlan", "No choices")
                    : QCoreApplication::translate("OutputPlan", "Only %1 choice").arg(items)) +
            QCoreApplication::translate("OutputPlan",
                                        "; a Moodle ordering question needs two or more")};
  if (const std::optional<std::string_view> repeated = RepeatedChoice(checked))
    return Finding{Severity::Warning, rule::Duplicate, number,
                   QCoreApplication::translate(
                       "OutputPlan", "Two choices read \"%1\"; Moodle takes no equal items")
                       .arg(cp932::Decode(*repeated))};
  if (checked.answer.orderCount > 1)
    return Finding{Severity::Warning, rule::Ambiguous, number,
                   QCoreApplication::translate("OutputPlan",
                                               "%1 orders are right; %2 holds only one right order")
                       .arg(checked.answer.orderCount)
                       .arg(question)};
  return std::nullopt;
}

// The check's findings that say a problem written would give its answer
// away: choices in the answer order, or a single choice.
template <typename AddNotice>
void WarnGiveaways(const SetCheck& check, std::size_t index, const AddNotice& notice) {
  for (const Finding& finding : check.FindingsOf(index))
    if (finding.rule == rule::Unshuffled ||
        (finding.rule == rule::Few && check.problems[index].answer.filled.size() == 1))
      notice({Severity::Warning, finding.rule, finding.problem,
              finding.message + QCoreApplication::translate(
                                    "OutputPlan", " (written so that it gives the answer away)")});
}

// The table holds each problem chosen as it is; the set's own errors name
// the lines it cannot hold.
OutputPlan TablePlan(const SetCheck& check, const ProblemChoice& chosen, OutputPlan plan) {
  for (const Finding& finding : check.findings)
    if (finding.problem == 0 && finding.severity == Severity::Error) {
      plan.notices.push_back(finding);
      ++plan.leftOut;
    }
  for (const CheckedProblem& checked : check.problems)
    if (chosen.Has(checked.problem->number)) plan.problems.push_back(&checked);
  return plan;
}

}  // namespace

OutputPlan PlanOutput(const SetCheck& check, OutputKind kind, const ProblemSet* set,
                      const ProblemChoice& chosen) {
  OutputPlan plan;
  plan.check = &check;
  if (kind == OutputKind::Table) return TablePlan(check, chosen, std::move(plan));
  // A tally counts the class's answers to every problem; what it leaves
  // out are results, which its row reads and names.
  if (kind == OutputKind::Results) return plan;
  // Moodle files the questions under a category made from the title.
  if (kind == OutputKind::Moodle && set != nullptr)
    for (Finding& notice : MoodleCategoryNotices(OutputTitle(*set)))
      plan.notices.push_back(std::move(notice));
  if (!check.problems.empty())
    plan.nameWidth = std::max(3, Digits(check.problems.back().problem->number));
  // The set's own errors (lines past the last whole problem) leave those
  // lines out, and they are as good as a problem left out.
  for (const Finding& finding : check.findings)
    if (finding.problem == 0 && finding.severity == Severity::Error) {
      plan.notices.push_back({Severity::Error, finding.rule, 0, finding.message + LeftOut()});
      if (!check.problems.empty()) ++plan.leftOut;
    }

  // A notice for each problem of a large set of equal problems reads the
  // same each time.
  SharedMessages messages;
  const auto notice = [&](Finding finding) {
    finding.message = messages.Share(finding.rule, std::move(finding.message));
    plan.notices.push_back(std::move(finding));
  };
  for (std::size_t index = 0; index < check.problems.size(); ++index) {
    const CheckedProblem& checked = check.problems[index];
    const std::int32_t number = checked.problem->number;
    if (!chosen.Has(number)) continue;
    if (!checked.Publishable()) {
      // An error says why; a problem without an error here is a blank one.
      const Severity worst = checked.HasError() ? Severity::Error : Severity::Warning;
      bool named = false;
      for (const Finding& f : check.FindingsOf(index)) {
        if (f.severity != worst || (worst == Severity::Warning && f.rule != rule::Blank)) continue;
        notice({f.severity, f.rule, number, f.message + LeftOut()});
        named = true;
      }
      if (!named)
        notice({worst, checked.HasError() ? rule::Rebuild : rule::Blank, number,
                (checked.HasError()
                     ? QCoreApplication::translate("OutputPlan", "No order is the answer")
                     : QCoreApplication::translate("OutputPlan",
                                                   "Every field of the problem is empty")) +
                    LeftOut()});
      ++plan.leftOut;
      continue;
    }
    if (std::optional<Finding> reason = LeftOutOf(kind, checked)) {
      reason->message += LeftOut();
      notice(std::move(*reason));
      ++plan.leftOut;
      continue;
    }
    if (checked.answer.orderCount > 1)
      notice({Severity::Warning, rule::Ambiguous, number,
              QCoreApplication::translate("OutputPlan",
                                          "%1 orders are right; each is written as right")
                  .arg(checked.answer.orderCount)});
    WarnGiveaways(check, index, notice);
    plan.problems.push_back(&checked);
  }
  return plan;
}

FindingList PrintedNumberNotices(const std::vector<const CheckedProblem*>& problems) {
  FindingList notices;
  const auto say = [&](std::int32_t firstSet, std::int32_t lastSet, std::int32_t firstPrinted) {
    const std::int32_t lastPrinted = firstPrinted + (lastSet - firstSet);
    notices.push_back(
        {Severity::Note, rule::Renumbered, firstSet,
         firstSet == lastSet
             ? QCoreApplication::translate("OutputPlan", "Problem %1 is printed as (%2)")
                   .arg(firstSet)
                   .arg(firstPrinted)
             : QCoreApplication::translate("OutputPlan",
                                           "Problems %1 to %2 are printed as (%3) to (%4)")
                   .arg(firstSet)
                   .arg(lastSet)
                   .arg(firstPrinted)
                   .arg(lastPrinted)});
  };
  // A run of set numbers that go up by one is printed with one shift.
  for (std::size_t start = 0, end = 0; start < problems.size(); start = end) {
    end = start + 1;
    while (end < problems.size() &&
           problems[end]->problem->number == problems[end - 1]->problem->number + 1)
      ++end;
    const std::int32_t firstSet = problems[start]->problem->number;
    const auto printed = static_cast<std::int32_t>(start + 1);
    if (firstSet != printed) say(firstSet, problems[end - 1]->problem->number, printed);
  }
  return notices;
}

bool PlanReads(const CheckedProblem& checked, const Finding& finding) {
  return !checked.Publishable() || finding.rule == rule::Unshuffled || finding.rule == rule::Few;
}

std::string ProblemName(std::int32_t number, int width) {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return "Q" + digits;
}
