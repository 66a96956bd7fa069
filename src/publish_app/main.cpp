#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "publish_app/command_line.h"
#include "publish_app/command_table.h"
#include "publish_app/exit_status.h"
#include "publish_app/terminal_text.h"
#include "publish_app/window_start.h"

namespace {

void PrintHelp(QTextStream& out) {
  out << "Usage: quorvel-publish [FILE]\n"
         "       quorvel-publish COMMAND [OPTIONS] ...\n\n"
         "Checks and publishes Quorvel problem files; never writes them.\n"
         "Without a command it opens the companion window (on FILE, if given), which\n"
         "checks the set again whenever the file changes on disk. A file named like a\n"
         "command is opened as ./NAME.\n\n"
         "Commands:\n";
  for (const Command& command : Commands())
    out << "  " << CommandSynopsis(command) << "\n      " << command.summary << '\n';
  out << "\nOptions:\n  --help     show this help\n  --version  show the version\n"
         "\n'quorvel-publish COMMAND --help' tells more about a command.\n\n"
      << kExitStatusHelp;
}

}  // namespace

int main(int argc, char** argv) {
  const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (const Command* command = FindCommand(first)) {
    // A command runs without a display; one that lays out text gets the
    // offscreen platform unless the caller chose one.
    std::unique_ptr<QCoreApplication> application;
    if (command->needsGui) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
      application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-publish"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCommand(*command, QCoreApplication::arguments().mid(2), out, err);
  }
  QTextStream out(stdout);
  QTextStream err(stderr);
  if (first == QLatin1String("--version")) {
    out << "quorvel-publish " << QUORVEL_VERSION << '\n';
    return ExitClean;
  }
  if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
    PrintHelp(out);
    return ExitClean;
  }
  // The companion window, on at most one file ("--" lets a name start with "-").
  int fileArgument = 1;
  if (first == QLatin1String("--")) ++fileArgument;
  const QString file = argc > fileArgument ? QString::fromLocal8Bit(argv[fileArgument]) : QString();
  if (fileArgument == 1 && first.startsWith(QLatin1Char('-'))) {
    PrintLine(err, QStringLiteral("quorvel-publish: unknown option ") + first);
    err << "Try 'quorvel-publish --help'.\n";
    return ExitNothingDone;
  }
  if (argc > fileArgument + 1) {
    err << "quorvel-publish: the window opens one file; to check several, use: "
           "quorvel-publish check FILE...\n";
    return ExitNothingDone;
  }
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
  return RunPublishWindow(argc, argv, file);
}
