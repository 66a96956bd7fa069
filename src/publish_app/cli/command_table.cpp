/*
 * Builds the program's one table of commands and the usage line each command's help shows.
 * Commands() fills the table once, on its first call, in the order the help lists it: check, the
 * output rows not marked listedAfterImport, import, then the remaining output rows. FindCommand
 * searches that table by name and returns the address of a row in it, which never moves because
 * the table is a function-local static that is never changed after it is built. Each output row
 * becomes a command through OutputCommand, whose run is RunOutput and whose output field points
 * back at the row. CommandSynopsis and WrappedSynopsis both work from the pieces SynopsisParts
 * makes.
 */
#include "publish_app/cli/command_table.h"

#include <QtGlobal>

#include "publish/run/output_command_line.h"
#include "publish_app/cli/check_command.h"
#include "publish_app/cli/import_command.h"
#include "publish_app/cli/output_command.h"

namespace {

// An output's command is its row's: options, help and the one run.
Command OutputCommand(const OutputType& type) {
  // The fields follow Command's order: name, summary, options, positional, details, needsGui, run,
  // output. composedDetails stays nullptr, so an output command's help uses the row's static
  // details text.
  return {type.command,    type.summary, OutputCommandOptions(type),
          type.positional, type.details, type.needsGui,
          RunOutput,       &type};
}

}  // namespace

// The lambda runs once, on the first call, as any function-local static is initialised, and every
// later call returns the same vector.
const std::vector<Command>& Commands() {
  // One row per command; the outputs each have theirs in the output table.
  static const std::vector<Command> table = [] {
    std::vector<Command> commands{
        {"check",
         QT_TRANSLATE_NOOP("CommandHelp", "check every problem of each set"),
         {{{QStringLiteral("json")},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp", "print the findings as one JSON document instead")}},
         "FILE...",
         nullptr,
         false,
         RunCheck,
         nullptr,
         CheckDetails},
    };
    // The output rows without listedAfterImport go between check and import; the rest are added
    // after import by the loop below.
    for (const OutputType& type : OutputTypes())
      if (!type.listedAfterImport) commands.push_back(OutputCommand(type));
    commands.push_back(
        {"import",
         QT_TRANSLATE_NOOP("CommandHelp", "make a problem file from a table of sentences"),
         {{{QStringLiteral("o"), QStringLiteral("output")},
           "SET",
           QT_TRANSLATE_NOOP("CommandHelp", "the problem file to write")},
          {{QStringLiteral("encoding")},
           "NAME",
           QT_TRANSLATE_NOOP("CommandHelp", "read a text table as utf-8 or shift_jis")},
          {{QStringLiteral("sheet")},
           "NAME",
           QT_TRANSLATE_NOOP("CommandHelp",
                             "read this sheet of an .xlsx or .ods (default: the first)")},
          {{QStringLiteral("no-start")},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp",
                             "no sentence start: the first phrase, in lower case, is a choice")},
          {{QStringLiteral("seed")},
           "N",
           QT_TRANSLATE_NOOP("CommandHelp", "shuffle the choices the same way every time")},
          {{QStringLiteral("keep-order")},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp",
                             "take every field and the choice order as the table holds them")},
          {{QStringLiteral("keep-going")},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp", "leave rows with errors out and write the rest")},
          {{QStringLiteral("force")},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp", "replace an existing problem file")},
          {{QStringLiteral("append")},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp", "add the problems after those of an existing file")},
          {{QStringLiteral("title")},
           "TEXT",
           QT_TRANSLATE_NOOP(
               "CommandHelp",
               "the title of a new set (default: the table's 題名 row, else its name)")}},
         "TABLE",
         nullptr,
         false,
         RunImport,
         nullptr,
         ImportDetails});
    for (const OutputType& type : OutputTypes())
      if (type.listedAfterImport) commands.push_back(OutputCommand(type));
    return commands;
  }();
  return table;
}

// This is a linear, exact, case-sensitive match on the whole name, so the first row with that name
// wins. An unknown name returns nullptr, which the caller has to handle.
const Command* FindCommand(const QString& name) {
  for (const Command& command : Commands())
    if (name == QLatin1String(command.name)) return &command;
  return nullptr;
}

namespace {

// The name, then each option in brackets, then the positional arguments.
QStringList SynopsisParts(const Command& command) {
  QStringList parts{QString::fromUtf8(command.name)};
  for (const CommandOption& option : command.options) {
    // Each option needs at least one name. Only its first name is shown.
    const QString& name = option.names.constFirst();
    // A one-letter first name gets a single dash and any longer name gets two. For example {"o",
    // "output"} with value "SET" shows as "[-o SET]".
    QString part = (name.size() == 1 ? QStringLiteral("[-") : QStringLiteral("[--")) + name;
    if (option.valueName != nullptr) part += QLatin1Char(' ') + QString::fromUtf8(option.valueName);
    parts << part + QLatin1Char(']');
  }
  // The positional text is shown as the row spells it, e.g. "FILE...".
  if (command.positional != nullptr) parts << QString::fromUtf8(command.positional);
  return parts;
}

}  // namespace

QString CommandSynopsis(const Command& command) {
  return SynopsisParts(command).join(QLatin1Char(' '));
}

// Example: indent 2 and name "import" give the first line "  import" and a hang of 2 + 6 + 1 = 9
// blanks, so broken lines start under "[-o SET]".
QString WrappedSynopsis(const Command& command, qsizetype indent, qsizetype width) {
  const QStringList parts = SynopsisParts(command);
  // Lines after the first start under the first option, as man pages do.
  const QString hang(indent + parts.constFirst().size() + 1, QLatin1Char(' '));
  QString text = QString(indent, QLatin1Char(' ')) + parts.constFirst();
  qsizetype lineStart = 0;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    // The length of the current line is measured from lineStart, so after a break it includes the
    // hang. If the line holds 75 columns, "[--seed N]" (10 characters) would make 86 > 79, so it
    // starts a new line. A part longer than width is never split: it simply gets a line of its
    // own.
    if (text.size() - lineStart + 1 + parts[i].size() > width) {
      text += QLatin1Char('\n');
      lineStart = text.size();
      text += hang + parts[i];
    } else {
      text += QLatin1Char(' ') + parts[i];
    }
  }
  return text;
}
