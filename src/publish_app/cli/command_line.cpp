/*
 * Turns a Command's table row into a parser and a help text, then runs it. RunCommand parses the
 * arguments and answers --help and --version itself. It refuses a bad command line through
 * UsageProblem and RefuseUsage, and only then calls the command. The help and version options are
 * made once and shared by parsing and the help text.
 */
#include "publish_app/cli/command_line.h"

#include <QCoreApplication>

#include "publish_app/cli/exit_status.h"
#include "publish_app/cli/terminal_text.h"

namespace {

// The help shows these in the user's language, as it shows every text of the table.
constexpr const char* kHelpHelp = QT_TRANSLATE_NOOP("CommandHelp", "show this help");
// The macro leaves the string as it is and only marks it for the translation tools; HelpText
// translates it when the help is built.
constexpr const char* kVersionHelp = QT_TRANSLATE_NOOP("CommandHelp", "show the version");

const QCommandLineOption& HelpOption() {
  static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                         QString::fromUtf8(kHelpHelp));
  return option;
}

const QCommandLineOption& VersionOption() {
  static const QCommandLineOption option(QStringLiteral("version"),
                                         QString::fromUtf8(kVersionHelp));
  return option;
}

QCommandLineOption ParserOption(const CommandOption& option) {
  if (option.valueName == nullptr) return QCommandLineOption(option.names, option.description);
  return QCommandLineOption(option.names, option.description, QString::fromUtf8(option.valueName));
}

// A one-letter name gets "-" and any longer one "--", so {"o", "output"} with value name FILE
// shows as "-o, --output FILE".
QString OptionNames(const QStringList& names, const char* valueName) {
  QStringList shown;
  for (const QString& name : names)
    shown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
  QString text = shown.join(QStringLiteral(", "));
  if (valueName != nullptr) text += QLatin1Char(' ') + QString::fromUtf8(valueName);
  return text;
}

// What is wrong with the command line once the parser took it, if anything.
QString UsageProblem(const Command& command, const QCommandLineParser& parser) {
  // Only options that take a value are checked. section keeps the first shown name, so a repeated
  // {"o", "output"} is reported as "-o given more than once".
  for (const CommandOption& option : command.options)
    if (option.valueName != nullptr && parser.values(option.names.constFirst()).size() > 1)
      return QCoreApplication::translate("CommandLine", "%1 given more than once")
          .arg(OptionNames(option.names, nullptr).section(QStringLiteral(", "), 0, 0));
  // "SET FILE...": a SET, then one FILE or more. Given none, the whole of it
  // is named; given the SET only, the command says which FILE it wants.
  QString positional = QString::fromUtf8(command.positional);
  // With "SET FILE...", several is true and names is {"SET", "FILE"}. No arguments gives "no SET
  // FILE given", and one gives "no FILE given" or the row's noun for extra files. Three or more
  // are accepted. Without the dots, a third argument gives "one FILE at a time".
  const bool several = positional.endsWith(QLatin1String("..."));
  positional.remove(QStringLiteral("..."));
  const QStringList names = positional.split(QLatin1Char(' '));
  const qsizetype given = parser.positionalArguments().size();
  // None at all: the whole "SET FILE" is missing. Only the files after
  // the set: an output row may name them by what they hold.
  if (given == 0)
    return QCoreApplication::translate("CommandLine", "no %1 given").arg(names.join(u' '));
  if (given < names.size()) {
    const bool named = command.output != nullptr && command.output->extraFilesNoun != nullptr;
    return QCoreApplication::translate("CommandLine", "no %1 given")
        .arg(named ? QString::fromUtf8(command.output->extraFilesNoun) : names[given]);
  }
  if (!several && given > names.size())
    return QCoreApplication::translate("CommandLine", "one %1 at a time").arg(names.constLast());
  return {};
}

}  // namespace

QString HelpText(const char* text) { return QCoreApplication::translate("CommandHelp", text); }

QString HelpText(const QString& text) { return HelpText(text.toUtf8().constData()); }

QString CommandHelp(const Command& command) {
  QString summary = HelpText(command.summary);
  if (!summary.isEmpty()) summary[0] = summary[0].toUpper();
  // "Usage: quorvel-publish " is as wide as the indent it takes.
  const QString usage =
      QCoreApplication::translate("CommandHelp", "Usage:") + QStringLiteral(" quorvel-publish ");
  const qsizetype indent = TerminalColumns(usage);
  // mid drops the first indent characters of the wrapped synopsis, so the usage words stand in
  // their place.
  QString help = usage + WrappedSynopsis(command, indent).mid(indent) + QStringLiteral("\n\n") +
                 QCoreApplication::translate("CommandHelp", "%1.").arg(summary) + QLatin1Char('\n');
  // A composed text, such as check's rule list, wins over the plain details string; with neither,
  // the help goes straight to the options.
  if (command.composedDetails != nullptr)
    help += QLatin1Char('\n') + command.composedDetails();
  else if (command.details != nullptr)
    help += QLatin1Char('\n') + HelpText(command.details);
  help += QLatin1Char('\n') + QCoreApplication::translate("CommandHelp", "Options:") +
          QLatin1Char('\n');
  auto line = [&help](const QString& names, const QString& description) {
    // A width of -18 pads the names on the right to 18 characters, so the descriptions line up
    // unless a name is longer.
    help += QStringLiteral("  %1  %2\n").arg(names, -18).arg(description);
  };
  for (const CommandOption& option : command.options)
    line(OptionNames(option.names, option.valueName), HelpText(option.description));
  line(OptionNames(HelpOption().names(), nullptr), HelpText(kHelpHelp));
  line(OptionNames(VersionOption().names(), nullptr), HelpText(kVersionHelp));
  line(QStringLiteral("--"),
       QCoreApplication::translate("CommandHelp", "take every later argument as a FILE"));
  help += QLatin1Char('\n') + HelpText(kExitStatusHelp);
  return help;
}

int RunCommand(const Command& command, const QStringList& arguments, QTextStream& out,
               QTextStream& err) {
  QCommandLineParser parser;
  parser.addOption(HelpOption());
  parser.addOption(VersionOption());
  for (const CommandOption& option : command.options) parser.addOption(ParserOption(option));
  auto refuse = [&](const QString& problem) { return RefuseUsage(err, command.name, problem); };
  // QCommandLineParser takes the first argument as the program's name, so one is put in front of
  // the command's own.
  if (!parser.parse(QStringList{QStringLiteral("quorvel-publish")} + arguments))
    return refuse(parser.errorText());
  // Help and version are answered before UsageProblem, so they work without the files the command
  // needs.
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
  // The command only runs once UsageProblem has passed, so the count of positional arguments
  // already fits its synopsis.
  const int status = command.run({command, parser, out, err});
  out.flush();
  err.flush();
  return status;
}

QString CommandPrefix(const char* name) {
  return QStringLiteral("quorvel-publish %1: ").arg(QString::fromUtf8(name));
}

int RefuseUsage(QTextStream& err, const char* name, const QString& problem) {
  PrintLine(err, CommandPrefix(name) + problem);
  PrintLine(err, QCoreApplication::translate("CommandLine", "Try 'quorvel-publish %1 --help'.")
                     .arg(QString::fromUtf8(name)));
  // Every refused command line prints the problem and a pointer to the command's help, then ends
  // with ExitNothingDone.
  return ExitNothingDone;
}
