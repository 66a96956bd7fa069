#include "publish/output/table_output.h"

#include "publish/output/table_export.h"

namespace {

TableFormat FormatOf(const OutputOptions& options) {
  return options.extension == QLatin1String("xlsx") ? TableFormat::Xlsx : TableFormat::Csv;
}

}  // namespace

std::optional<QString> TableTooLarge(const OutputPlan& plan, const OutputOptions& options,
                                     const ProblemSet& set) {
  if (FormatOf(options) != TableFormat::Xlsx) return std::nullopt;
  return XlsxLimitFailure(set, *plan.check, options.chosen);
}

bool WriteTableOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                      QIODevice& device, QString& error) {
  // The rows keep the set's numbers, so that the table reads back as those problems.
  TableOptions table;
  table.chosen = options.chosen;
  table.sheetName = options.setName;
  return WriteTable(set, *plan.check, FormatOf(options), device, error, table);
}
