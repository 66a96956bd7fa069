#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "publish_app/subcommand.h"

namespace {

void PrintHelp(QTextStream& out) {
  out << "Usage: quorvel-publish [FILE]\n"
         "       quorvel-publish COMMAND [OPTIONS] ...\n\n"
         "Checks and publishes Quorvel problem files; never writes them.\n"
         "Without a command it opens the companion window (on FILE, if given).\n\n"
         "Commands:\n";
  for (const Subcommand& command : Subcommands())
    out << "  " << command.synopsis << "\n      " << command.summary << '\n';
  out << "\nOptions:\n  --help     show this help\n  --version  show the version\n";
}

}  // namespace

int main(int argc, char** argv) {
  const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (const Subcommand* command = FindSubcommand(first)) {
    // A subcommand runs without a display; one that lays out text gets the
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
    QStringList arguments = QCoreApplication::arguments().mid(2);
    return command->run(arguments);
  }
  QTextStream out(stdout);
  if (first == QLatin1String("--version")) {
    out << "quorvel-publish " << QUORVEL_VERSION << '\n';
    return 0;
  }
  if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
    PrintHelp(out);
    return 0;
  }
  // The companion window comes here.
  PrintHelp(out);
  return 0;
}
