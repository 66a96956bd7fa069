#pragma once

#include "publish_app/command_table.h"

// quorvel-publish page|worksheet|qti|moodle FILE [-o OUT]: writes the
// output of the row's type, naming every problem it leaves out, and why,
// on standard error as "FILE:N: severity: [rule] message" lines.
int RunOutput(const Invocation& invocation);

extern const char kOutputDetails[];
