#pragma once

#include <QIODevice>
#include <QString>

#include "publish/output/output_options.h"
#include "publish/output/output_plan.h"
#include "publish/set/problem_set.h"

// The worksheet as a PDF on the device, laid out as the options say, with
// the answer key after the sheet when they ask for it.
bool WriteWorksheetOutput(const OutputPlan& plan, const OutputOptions& options,
                          const ProblemSet& set, QIODevice& device, QString& error);
