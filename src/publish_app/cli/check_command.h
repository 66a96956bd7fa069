#pragma once

#include <QString>

#include "publish_app/cli/command_table.h"

// quorvel-publish check [--json] FILE...: every finding of each set, then
// a summary; exit status 1 when any is an error.
int RunCheck(const Invocation& invocation);

// The help after the usage, its list of rules from the rule catalogue.
QString CheckDetails();
