#pragma once

#include <QStringList>
#include <vector>

// One subcommand of quorvel-publish. `run` gets the arguments after the
// subcommand's name and returns the exit status.
struct Subcommand {
  const char* name;
  const char* synopsis;  // as the help shows it, after the program name
  const char* summary;
  bool needsGui;  // needs a QGuiApplication (fonts, PDF); it runs offscreen
  int (*run)(const QStringList& arguments);
};

// Every subcommand, in the order the help lists them.
const std::vector<Subcommand>& Subcommands();
const Subcommand* FindSubcommand(const QString& name);
