#pragma once

#include <QBuffer>
#include <QStringList>
#include <QTextStream>

#include "publish_app/cli/command_line.h"
#include "publish_app/cli/command_table.h"

// One run of a quorvel-publish command in this process: its exit status
// and what it printed on each stream.
struct CommandRun {
  int status = -1;
  QString out;
  QString err;
};

// `arguments` as after the program's name: the command's name first.
inline CommandRun RunInProcess(const QStringList& arguments) {
  CommandRun run;
  const Command* command = arguments.isEmpty() ? nullptr : FindCommand(arguments.constFirst());
  if (command == nullptr) return run;
  QByteArray outBytes;
  QByteArray errBytes;
  {
    QTextStream out(&outBytes);
    QTextStream err(&errBytes);
    run.status = RunCommand(*command, arguments.mid(1), out, err);
  }
  run.out = QString::fromUtf8(outBytes);
  run.err = QString::fromUtf8(errBytes);
  return run;
}
