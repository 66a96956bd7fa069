/*
 * Writes a set, or only the problems an output plan has chosen, as a CSV or a one-sheet .xlsx
 * table. PlanTable builds the whole set's table and narrows it to the plan's rows. TableTooLarge
 * checks a workbook against the sheet limits before anything is written. WriteTableOutput then
 * renders the bytes and writes them to the device.
 */
#include "publish/table_output.h"

#include "publish/table_export.h"

namespace {

bool IsWorkbook(const OutputOptions& options) { return options.extension == QLatin1String("xlsx"); }

// The table of the plan's problems: all of the set's, or those chosen.
SetTable PlanTable(const OutputPlan& plan, const ProblemSet& set) {
  const SetCheck& check = *plan.check;
  SetTable table = TableOfSet(set, check);
  // Equal counts are taken to mean the plan holds every problem, and the table is returned
  // untouched.
  if (plan.problems.size() == table.rows.size()) return table;
  std::vector<QStringList> rows;
  rows.reserve(plan.problems.size());
  // Each pointer's offset into check.problems is its row index, which holds because TableOfSet
  // makes one row per checked problem in the same order.
  for (const CheckedProblem* checked : plan.problems)
    rows.push_back(
        std::move(table.rows[static_cast<std::size_t>(checked - check.problems.data())]));
  table.rows = std::move(rows);
  return table;
}

}  // namespace

std::optional<QString> TableTooLarge(const OutputPlan& plan, const OutputOptions& options,
                                     const ProblemSet& set) {
  // CSV has no sheet limits, so only a workbook can be too large.
  if (!IsWorkbook(options)) return std::nullopt;
  return XlsxLimitFailure(PlanTable(plan, set));
}

bool WriteTableOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                      QIODevice& device, QString& error) {
  const SetTable table = PlanTable(plan, set);
  QByteArray bytes;
  if (!IsWorkbook(options)) {
    const std::string text = CsvText(table);
    bytes = QByteArray::fromStdString(text);
  } else if (const std::optional<QString> made = XlsxBytes(table, options.setName, bytes)) {
    error = *made;
    return false;
  }
  // Success needs every byte written. A short write returns false with `error` left as it was.
  return device.write(bytes) == bytes.size();
}
