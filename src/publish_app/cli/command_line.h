#pragma once

#include <QStringList>
#include <QTextStream>

#include "publish_app/cli/command_table.h"

// Runs the command on its arguments (those after its name): builds its
// parser from its row, answers --help and --version, refuses a wrong
// command line with one form of message, then runs it. Returns the exit
// status.
int RunCommand(const Command& command, const QStringList& arguments, QTextStream& out,
               QTextStream& err);

// The command's help, made from its row.
QString CommandHelp(const Command& command);

// A text of the command table (a summary, an option's help, the details,
// the exit rule), marked QT_TRANSLATE_NOOP("CommandHelp", ...), in the
// user's language.
QString HelpText(const char* text);
QString HelpText(const QString& text);

// "quorvel-publish page: ": every line a command says of itself starts so.
QString CommandPrefix(const char* name);

// Says a wrong command line as every command does, the prefix and the
// problem, then "Try 'quorvel-publish page --help'."; returns the exit
// status of a usage error.
int RefuseUsage(QTextStream& err, const char* name, const QString& problem);
