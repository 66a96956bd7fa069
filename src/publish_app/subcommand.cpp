#include "publish_app/subcommand.h"

#include "publish_app/check_command.h"

const std::vector<Subcommand>& Subcommands() {
  // One line per subcommand.
  static const std::vector<Subcommand> table{
      {"check", "check [--json] FILE...", "check every problem of each set", false, RunCheck},
  };
  return table;
}

const Subcommand* FindSubcommand(const QString& name) {
  for (const Subcommand& command : Subcommands())
    if (name == QLatin1String(command.name)) return &command;
  return nullptr;
}
