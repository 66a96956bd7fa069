#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <vector>

#include "publish/worksheet_options.h"
#include "publish_app/command_table.h"

// The worksheet command's layout options, as rows of its command table.
void AddWorksheetOptions(std::vector<CommandOption>& options);

// The options as parsed; the usage error when a value or a combination is
// wrong.
struct ParsedWorksheetOptions {
  WorksheetOptions options;
  std::optional<QString> error;
};
ParsedWorksheetOptions ReadWorksheetOptions(const QCommandLineParser& parser);
