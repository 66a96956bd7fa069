#pragma once

#include "publish_app/cli/command_table.h"

// quorvel-publish page|worksheet|qti|moodle|table FILE [-o OUT]: the run
// of the command's output row (OutputTypes), reported on the command line:
// the problems it leaves out, and why, on standard error as
// "FILE:N: severity: [rule] message" lines, what was written on standard
// output, and the exit status.
int RunOutput(const Invocation& invocation);
