#pragma once

#include "publish_app/cli/command_table.h"

// quorvel-publish page|worksheet|qti|moodle|scorm|table FILE [-o OUT] and
// results SET FILE... -o TALLY: the run
// of the command's output row (OutputTypes), reported on the command line:
// the problems it leaves out, and why, on standard error as
// "FILE:N: severity: [rule] message" lines (the results files left out as
// "FILE: message"), what was written on standard
// output, and the exit status.
int RunOutput(const Invocation& invocation);
