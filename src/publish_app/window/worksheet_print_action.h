#pragma once

#include <QString>

#include "publish/output/problem_choice.h"
#include "publish/run/output_table.h"

class QWidget;

// "ワークシート": asks for the sheet, the key or both (the sheet alone to
// begin with) and the layout, as last chosen for the set, then shows their
// print preview of the problems chosen (every problem when none is), planned
// by the worksheet's row `type` as the command line plans it.
void PreviewWorksheetFor(QWidget* window, const QString& setPath, const OutputType& type,
                         const ProblemChoice& chosen = {});
