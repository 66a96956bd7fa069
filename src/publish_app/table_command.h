#pragma once

#include "publish_app/command_table.h"

// quorvel-publish table FILE [-o OUT.csv|OUT.xlsx]: the set as a table for a
// spreadsheet, one row per problem.
int RunTable(const Invocation& invocation);

extern const char kTableDetails[];
