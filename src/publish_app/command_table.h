#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
#include <vector>

#include "publish/output_table.h"

struct Command;

// One run of a command: its parsed command line and its two streams.
struct Invocation {
  const Command& command;
  const QCommandLineParser& parser;
  QTextStream& out;
  QTextStream& err;
};

// An option a command takes beside --help and --version.
struct CommandOption {
  QStringList names;      // {"o", "output"}
  const char* valueName;  // "FILE", or nullptr for a switch
  const char* description;
};

// One command of quorvel-publish: what its command line takes, what its
// help says, and what runs it. The help is made from the row.
struct Command {
  const char* name;
  const char* summary;
  std::vector<CommandOption> options;
  const char* positional;  // "FILE" (exactly one) or "FILE..." (one or more)
  const char* details;     // help text after the usage (UTF-8), or nullptr
  bool needsGui;           // needs a QGuiApplication (fonts, PDF); it runs offscreen
  int (*run)(const Invocation& invocation);
  const OutputType* output = nullptr;  // the output the command writes, if any
};

// Every command, in the order the help lists them.
const std::vector<Command>& Commands();
const Command* FindCommand(const QString& name);

// "page FILE [-o FILE] [--key]": the command as the help shows it.
QString CommandSynopsis(const Command& command);
// The same, `indent` blanks in, broken between options to lines of at most
// `width` columns (a long command's synopsis would run past a terminal's).
QString WrappedSynopsis(const Command& command, qsizetype indent, qsizetype width = 79);
