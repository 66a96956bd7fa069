#pragma once

#include <QIODevice>
#include <QString>

#include "publish/output/output_options.h"
#include "publish/output/output_plan.h"
#include "publish/set/problem_set.h"

// The writers of the outputs that need no font: the plan's problems of
// the set onto the device (open for writing; seekable for QTI), as the
// output's options ask. Each answers false, with `error` set where it
// knows why, when a write fails.
bool WritePageOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                     QIODevice& device, QString& error);
bool WriteQtiOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                    QIODevice& device, QString& error);
bool WriteMoodleOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                       QIODevice& device, QString& error);
