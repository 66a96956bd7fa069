#pragma once

#include "publish/output/output_plan.h"
#include "publish/output/worksheet_options.h"

// What the worksheet options change in the plan, and the notes they need. A
// problem whose answer is too short for an asked position is left out with
// a notice that names it, as every problem left out is. Printed numbers run
// from (1) without gaps, so where they differ from the set's numbers a note
// says which problem of the set each printed number is.
void UseWorksheetOptions(OutputPlan& plan, const WorksheetOptions& options);
