#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

#include "publish/output/output_options.h"
#include "publish/output/output_plan.h"
#include "publish/set/problem_set.h"

// The set as a table for a spreadsheet, a row per problem of the plan (each
// with its number in the set, so that the table reads back as those
// problems): CSV, or with the extension "xlsx" a workbook of one sheet.

// Why the workbook cannot hold the plan's table; nothing for a CSV, which
// holds any.
std::optional<QString> TableTooLarge(const OutputPlan& plan, const OutputOptions& options,
                                     const ProblemSet& set);

bool WriteTableOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                      QIODevice& device, QString& error);
