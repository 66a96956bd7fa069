#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
#include <vector>

#include "publish/output/command_option.h"
#include "publish/run/output_table.h"

struct Command;

// One run of a command: its parsed command line and its two streams.
struct Invocation {
  const Command& command;
  const QCommandLineParser& parser;
  QTextStream& out;
  QTextStream& err;
};

// One command of quorvel-publish: what its command line takes, what its
// help says, and what runs it. The help is made from the row.
struct Command {
  const char* name;
  const char* summary;
  std::vector<CommandOption> options;
  // The positional arguments by name, each exactly once: "FILE"; the last
  // with "..." once or more: "FILE...", "SET FILE...".
  const char* positional;
  const char* details;  // help text after the usage (UTF-8), or nullptr
  bool needsGui;        // needs a QGuiApplication (fonts, PDF); it runs offscreen
  int (*run)(const Invocation& invocation);
  const OutputType* output = nullptr;  // the output row the command is made from, if any
  // Help text after the usage composed when shown, in the installed
  // language, in place of `details`; or nullptr.
  QString (*composedDetails)() = nullptr;
};

// Every command, in the order the help lists them.
const std::vector<Command>& Commands();
const Command* FindCommand(const QString& name);

// "page FILE [-o FILE] [--key]": the command as the help shows it.
QString CommandSynopsis(const Command& command);
// The same, `indent` blanks in, broken between options to lines of at most
// `width` columns (a long command's synopsis would run past a terminal's).
QString WrappedSynopsis(const Command& command, qsizetype indent, qsizetype width = 79);
