#pragma once

#include <QString>

#include "publish_app/cli/command_table.h"

// quorvel-publish import TABLE -o SET.qvl: a problem file made from a table
// of sentences, written by the editor's own writer and then checked.
int RunImport(const Invocation& invocation);

// The help after the usage, its list of rules from the rule catalogue.
QString ImportDetails();
