#pragma once

#include "publish_app/cli/command_table.h"

// quorvel-publish results SET FILE... -o TALLY.xlsx|.csv: a class's
// results files and pasted results codes tallied into one table.
int RunResults(const Invocation& invocation);

extern const char kResultsDetails[];
