#include "publish/output/table_output.h"

#include "publish/output/table_export.h"

namespace {

TableFormat FormatOf(const OutputOptions& options) {
  return options.extension == QLatin1String("xlsx") ? TableFormat::Xlsx : TableFormat::Csv;
}

// The plan's problems by their numbers: the plan, not the options, knows the
// choice once a --problems LIST has been read against the set.
ProblemChoice PlanChoice(const OutputPlan& plan) {
  ProblemChoice choice;
  if (plan.problems.size() == plan.check->problems.size()) return choice;
  choice.numbers.reserve(plan.problems.size());
  for (const CheckedProblem* checked : plan.problems)
    choice.numbers.push_back(checked->problem->number);
  return choice;
}

}  // namespace

std::optional<QString> TableTooLarge(const OutputPlan& plan, const OutputOptions& options,
                                     const ProblemSet& set) {
  if (FormatOf(options) != TableFormat::Xlsx) return std::nullopt;
  return XlsxLimitFailure(set, *plan.check, PlanChoice(plan));
}

bool WriteTableOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                      QIODevice& device, QString& error) {
  // The rows keep the set's numbers, so that the table reads back as those problems.
  TableOptions table;
  table.chosen = PlanChoice(plan);
  table.sheetName = options.setName;
  return WriteTable(set, *plan.check, FormatOf(options), device, error, table);
}
