#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <vector>

#include "publish/output/command_option.h"
#include "publish/output/output_options.h"
#include "publish/run/output_table.h"

// An output's command line, made from its row: -o and --problems, which
// every output takes, declared once here, with the row's own options
// between them.
std::vector<CommandOption> OutputCommandOptions(const OutputType& type);

// The run an output's command line asks for: the set, the output's file
// (the set's name with the row's extension when -o is not given) and the
// options, or the usage error when they are wrong.
struct OutputCommandLine {
  QString input;
  QString output;
  OutputOptions options;
  std::optional<QString> error;
};
OutputCommandLine ReadOutputCommandLine(const OutputType& type, const QCommandLineParser& parser);
