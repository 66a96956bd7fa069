#include <malloc.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <csignal>
#include <memory>
#include <optional>

#include "publish_app/cli/command_line.h"
#include "publish_app/cli/command_table.h"
#include "publish_app/cli/exit_status.h"
#include "publish_app/cli/runtime_dir_warning.h"
#include "publish_app/cli/terminal_text.h"
#include "publish_app/messages/message_language.h"
#include "publish_app/window/window_start.h"

namespace {

void PrintHelp(QTextStream& out) {
  out << QCoreApplication::translate(
      "CommandHelp",
      "Usage: quorvel-publish [FILE]\n"
      "       quorvel-publish COMMAND [OPTIONS] ...\n\n"
      "Checks and publishes Quorvel problem files; only import writes one, and only\n"
      "the one named with -o.\n"
      "Without a command it opens the companion window (on FILE, if given), which\n"
      "checks the set again whenever the file changes on disk. A file named like a\n"
      "command is opened as ./NAME.\n\n"
      "Commands:\n");
  for (const Command& command : Commands())
    out << WrappedSynopsis(command, 2) << "\n      " << HelpText(command.summary) << '\n';
  out << QCoreApplication::translate(
             "CommandHelp",
             "\nOptions:\n  --help     show this help\n  --version  show the version\n"
             "\n'quorvel-publish COMMAND --help' tells more about a command.\n\n")
      << HelpText(kExitStatusHelp);
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write should fail and be reported as one
  // (EFBIG), as a full disk is, not kill the program halfway through.
  std::signal(SIGXFSZ, SIG_IGN);
  const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (const Command* command = FindCommand(first)) {
    // A command runs without a display; one that lays out text gets the
    // offscreen platform unless the caller chose one.
    std::unique_ptr<QCoreApplication> application;
    DropRuntimeDirWarning();
    if (command->needsGui) {
      // Qt's PDF engine grows and frees a large buffer for every page; without
      // these glibc hands that memory back and faults it in again each time.
      // The process is this one command, so the setting is the program's to make.
      mallopt(M_TRIM_THRESHOLD, 256 << 20);
      mallopt(M_TOP_PAD, 64 << 20);
      mallopt(M_MMAP_THRESHOLD, 256 << 20);
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
      application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-publish"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    InstallUserLanguage();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCommand(*command, QCoreApplication::arguments().mid(2), out, err);
  }
  // The companion window, on at most one file ("--" lets a name start with "-").
  // Its command line speaks the user's language as the commands do; the
  // window itself gets an application object of its own.
  std::optional<QCoreApplication> reading(std::in_place, argc, argv);
  InstallUserLanguage();
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QCoreApplication::translate("CommandHelp", "show this help"));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QCoreApplication::translate("CommandHelp", "show the version"));
  parser.addOption(help);
  parser.addOption(version);
  if (!parser.parse(arguments)) {
    PrintLine(err, QStringLiteral("quorvel-publish: ") + parser.errorText());
    PrintLine(err, QCoreApplication::translate("CommandLine", "Try 'quorvel-publish --help'."));
    return ExitNothingDone;
  }
  if (parser.isSet(help)) {
    PrintHelp(out);
    return ExitClean;
  }
  if (parser.isSet(version)) {
    out << "quorvel-publish " << QUORVEL_VERSION << '\n';
    return ExitClean;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    PrintLine(err,
              QCoreApplication::translate("CommandLine",
                                          "quorvel-publish: the window opens one file; to "
                                          "check several, use: quorvel-publish check FILE..."));
    return ExitNothingDone;
  }
  const QString file = files.value(0);
  out.flush();
  err.flush();
  reading.reset();
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
  return RunPublishWindow(argc, argv, file);
}
