/*
 * Runs one quorvel-publish command from its table row. The row's options, plus the shared help and
 * version options, are fed to a QCommandLineParser. A parse error or a usage problem is refused
 * with a hint and ExitNothingDone. --help prints the help built by CommandHelp, and --version
 * prints the version. Otherwise the command's run function gets an Invocation that refers to the
 * parser and both streams, and the streams are flushed after it returns.
 */
#include "publish_app/command_line.h"

#include <QCoreApplication>

#include "publish_app/exit_status.h"
#include "publish_app/terminal_text.h"

namespace {

// Function-local statics: the same option objects are added to the parser and later asked for with
// isSet, and are built once on first use.
const QCommandLineOption& HelpOption() {
  static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("show this help"));
  return option;
}

const QCommandLineOption& VersionOption() {
  static const QCommandLineOption option(QStringLiteral("version"),
                                         QStringLiteral("show the version"));
  return option;
}

// A row with no value name becomes a switch; one with a value name becomes an option that takes a
// value.
QCommandLineOption ParserOption(const CommandOption& option) {
  if (option.valueName == nullptr)
    return QCommandLineOption(option.names, QString::fromUtf8(option.description));
  return QCommandLineOption(option.names, QString::fromUtf8(option.description),
                            QLatin1String(option.valueName));
}

// A one-letter name gets one dash and any longer name gets two, so {"o", "output"} with "FILE"
// reads "-o, --output FILE".
QString OptionNames(const QStringList& names, const char* valueName) {
  QStringList shown;
  for (const QString& name : names)
    shown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
  QString text = shown.join(QStringLiteral(", "));
  if (valueName != nullptr) text += QLatin1Char(' ') + QLatin1String(valueName);
  return text;
}

// What is wrong with the command line once the parser took it, if anything.
QString UsageProblem(const Command& command, const QCommandLineParser& parser) {
  // The parser accepts a value option more than once, so a second value is refused here. The
  // message names only the first form, as in "-o given more than once".
  for (const CommandOption& option : command.options)
    if (option.valueName != nullptr && parser.values(option.names.constFirst()).size() > 1)
      return QStringLiteral("%1 given more than once")
          .arg(OptionNames(option.names, nullptr).section(QStringLiteral(", "), 0, 0));
  const qsizetype given = parser.positionalArguments().size();
  // A positional written "FILE..." takes one or more; without the dots it takes exactly one.
  // Either way zero is refused as "no FILE given".
  const bool several = QLatin1String(command.positional).endsWith(QLatin1String("..."));
  QString name = QLatin1String(command.positional);
  name.remove(QStringLiteral("..."));
  if (given == 0) return QStringLiteral("no %1 given").arg(name);
  if (!several && given > 1) return QStringLiteral("one %1 at a time").arg(name);
  return {};
}

}  // namespace

QString CommandHelp(const Command& command) {
  QString summary = QLatin1String(command.summary);
  // The summary is written in lower case for the synopsis; the help starts its sentence with a
  // capital.
  if (!summary.isEmpty()) summary[0] = summary[0].toUpper();
  // "Usage: quorvel-publish " is as wide as the indent it takes.
  QString help = QStringLiteral("Usage: quorvel-publish ") + WrappedSynopsis(command, 23).mid(23) +
                 QStringLiteral("\n\n") + summary + QStringLiteral(".\n");
  if (command.details != nullptr) help += QLatin1Char('\n') + QString::fromUtf8(command.details);
  help += QStringLiteral("\nOptions:\n");
  auto line = [&help](const QString& names, const QString& description) {
    // The field width of -18 left-aligns the names in 18 columns. A longer name pushes its
    // description right instead of being cut.
    help += QStringLiteral("  %1  %2\n").arg(names, -18).arg(description);
  };
  for (const CommandOption& option : command.options)
    line(OptionNames(option.names, option.valueName), QString::fromUtf8(option.description));
  // Help and version come after the command's own options, and "--" comes last, as the parser
  // itself handles them.
  line(OptionNames(HelpOption().names(), nullptr), HelpOption().description());
  line(OptionNames(VersionOption().names(), nullptr), VersionOption().description());
  line(QStringLiteral("--"), QStringLiteral("take every later argument as a FILE"));
  help += QLatin1Char('\n') + QLatin1String(kExitStatusHelp);
  return help;
}

int RunCommand(const Command& command, const QStringList& arguments, QTextStream& out,
               QTextStream& err) {
  QCommandLineParser parser;
  parser.addOption(HelpOption());
  parser.addOption(VersionOption());
  for (const CommandOption& option : command.options) parser.addOption(ParserOption(option));
  const QString prefix = QStringLiteral("quorvel-publish %1: ").arg(QLatin1String(command.name));
  // Every refusal prints the command-prefixed problem, then a pointer to that command's help, and
  // does nothing else.
  auto refuse = [&](const QString& problem) {
    PrintLine(err, prefix + problem);
    PrintLine(err,
              QStringLiteral("Try 'quorvel-publish %1 --help'.").arg(QLatin1String(command.name)));
    return ExitNothingDone;
  };
  // The parser takes the first element as the program name, so one is put in front of the
  // command's own arguments.
  if (!parser.parse(QStringList{QStringLiteral("quorvel-publish")} + arguments))
    return refuse(parser.errorText());
  // Help and version are checked before UsageProblem, so "--help" works even when no FILE is
  // given.
  if (parser.isSet(HelpOption())) {
    out << CommandHelp(command);
    return ExitClean;
  }
  if (parser.isSet(VersionOption())) {
    out << "quorvel-publish " << QCoreApplication::applicationVersion() << '\n';
    return ExitClean;
  }
  if (const QString problem = UsageProblem(command, parser); !problem.isEmpty())
    return refuse(problem);
  // The Invocation holds references to the local parser and to the caller's streams; they stay
  // valid only for the length of this call.
  const int status = command.run({command, parser, out, err});
  out.flush();
  err.flush();
  return status;
}
