#pragma once

#include <QStringList>
#include <QTextStream>

// quorvel-publish table SET.qvl -o OUT.csv|OUT.xlsx
int RunTableCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same on the program's standard streams, for the subcommand table.
int RunTable(const QStringList& arguments);
