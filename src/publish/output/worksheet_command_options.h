#pragma once

#include <QCommandLineParser>
#include <vector>

#include "publish/output/command_option.h"
#include "publish/output/output_options.h"

// The worksheet's own options on the command line: the answer key and the
// layout (WorksheetOptions), as the window's worksheet dialog offers them.
std::vector<CommandOption> WorksheetCommandOptions();

// The options as parsed; the usage error when a value or a combination is
// wrong. Without --seed the versions are dealt with a seed of chance.
ParsedOutputOptions ParseWorksheetOptions(const QCommandLineParser& parser);
