#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

#include "publish/output/output_options.h"
#include "publish/output/output_plan.h"
#include "publish/set/problem_set.h"

// A class's results files and pasted results codes, the files after the
// set, tallied into one table: CSV, or with the extension "xlsx" a workbook.

extern const char kResultsDetails[];

// The tally needs none of the check's findings.
bool TallyReads(const CheckedProblem& checked, const Finding& finding);

// Reads the results files against the set into plan.tally; why not when
// the set's own bytes cannot be read for the hash its results carry.
std::optional<QString> ReadClassResults(OutputPlan& plan, const QString& input,
                                        const ProblemSet& set, const OutputOptions& options);

// Why a workbook's one sheet cannot hold the tally; nothing for a CSV.
std::optional<QString> TallyTooLarge(const OutputPlan& plan, const OutputOptions& options,
                                     const ProblemSet& set);

bool WriteTallyOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                      QIODevice& device, QString& error);
