/*
 * Holds the fixed table of quorvel-publish subcommands, built once on first use, and looks a
 * subcommand up by name. The table order is the order the help lists them. FindSubcommand returns
 * a pointer into that static table, which stays valid for the life of the program, or null for an
 * unknown name.
 */
#include "publish_app/subcommand.h"

#include "publish_app/check_command.h"
#include "publish_app/import_command.h"
#include "publish_app/moodle_command.h"
#include "publish_app/page_command.h"
#include "publish_app/qti_command.h"
#include "publish_app/table_command.h"
#include "publish_app/worksheet_command.h"

const std::vector<Subcommand>& Subcommands() {
  // One line per subcommand.
  static const std::vector<Subcommand> table{
      {"check", "check [--json] FILE...", "check every problem of each set", false, RunCheck},
      {"page", "page FILE -o OUT.html", "write the set's practice page for a browser", false,
       RunPage},
      {"worksheet", "worksheet FILE -o OUT.pdf [--key]",
       "write the printed worksheet, with its answer key on --key", true, RunWorksheet},
      {"qti", "qti FILE [-o OUT.zip]", "export the set as a QTI 3.0 package", false, RunQti},
      {"moodle", "moodle FILE [-o OUT.xml]", "export the set as Moodle XML ordering questions",
       false, RunMoodle},
      {"import", "import TABLE -o SET.qvl", "make a problem file from a table of sentences", false,
       RunImport},
      {"table", "table FILE -o OUT.csv|OUT.xlsx", "write the set as a table for a spreadsheet",
       false, RunTable},
  };
  return table;
}

// A linear search with exact, case-sensitive comparison; if a name appeared twice, the first entry
// would win.
const Subcommand* FindSubcommand(const QString& name) {
  for (const Subcommand& command : Subcommands())
    if (name == QLatin1String(command.name)) return &command;
  return nullptr;
}
