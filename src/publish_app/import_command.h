#pragma once

#include <QStringList>
#include <QTextStream>

// quorvel-publish import TABLE -o SET.qvl [options]
int RunImportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same on the program's standard streams, for the subcommand table.
int RunImport(const QStringList& arguments);
