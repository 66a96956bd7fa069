#pragma once

#include <QCommandLineParser>
#include <vector>

#include "publish/output/command_option.h"
#include "publish/output/output_options.h"

// The practice page's own options on the command line: what the page
// offers (PageOptions). A row that makes a page in another wrapping takes
// the same two functions.
std::vector<CommandOption> PageCommandOptions();
ParsedOutputOptions ParsePageOptions(const QCommandLineParser& parser);
