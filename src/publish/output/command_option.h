#pragma once

#include <QString>
#include <QStringList>

// An option a command takes beside --help and --version, as its help lists
// it. The output rows declare theirs with it, so the command line builds
// its parser and its help from the row.
struct CommandOption {
  QStringList names;      // {"o", "output"}
  const char* valueName;  // "FILE", or nullptr for a switch
  QString description;
};
