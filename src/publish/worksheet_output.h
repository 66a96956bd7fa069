#pragma once

#include <QIODevice>
#include <QString>

#include "publish/output_plan.h"
#include "publish/problem_set.h"

// The worksheet as a PDF on the device, with the answer key after the
// sheet when the plan asks for it.
bool WriteWorksheetOutput(const OutputPlan& plan, const ProblemSet& set, QIODevice& device,
                          QString& error);
