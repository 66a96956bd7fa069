/*
 * Builds an output's command-line options from its OutputType and reads a parsed command line back
 * into an OutputCommandLine. The options are -o first, then the row's own, then --problems when
 * the row takes a list. ReadOutputCommandLine reads -o and --problems by the same names, kOutput
 * and kProblems, so the parser it is given must have been set up with OutputCommandOptions of the
 * same row.
 */
#include "publish/run/output_command_line.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

const char kOutput[] = "output";
const char kProblems[] = "problems";

// ".csv or .xlsx"
QString ExtensionChoice(const std::vector<const char*>& extensions) {
  // Expects at least one extension: {".csv", ".xlsx"} gives ".csv or .xlsx", and three give ".a,
  // .b or .c".
  QStringList names;
  for (const char* extension : extensions) names << QLatin1String(extension);
  const QString last = names.takeLast();
  return names.isEmpty() ? last
                         : names.join(QStringLiteral(", ")) +
                               QCoreApplication::translate("OutputCommandLine", " or ") + last;
}

}  // namespace

std::vector<CommandOption> OutputCommandOptions(const OutputType& type) {
  // A row of one kind of file changes the set's extension for its own; a
  // row of several writes the first without -o.
  const QString outputHelp =
      type.outputHelp != nullptr ? QString::fromUtf8(type.outputHelp)
      : type.extensions.size() == 1
          ? QCoreApplication::translate(
                "CommandHelp", "write to FILE (default: the input's name, extension changed)")
          : QCoreApplication::translate("CommandHelp",
                                        "write to FILE (default: the input's name with %1)")
                .arg(QLatin1String(type.extensions.front()));
  // The row's outputHelp, when set, replaces both default wordings.
  std::vector<CommandOption> options{
      {{QStringLiteral("o"), QLatin1String(kOutput)}, type.outputValue, outputHelp}};
  options.insert(options.end(), type.options.begin(), type.options.end());
  if (type.takesProblems)
    options.push_back(
        {{QLatin1String(kProblems)},
         "LIST",
         QT_TRANSLATE_NOOP("CommandHelp", "only these problems of the set, as 1-10,15")});
  return options;
}

OutputCommandLine ReadOutputCommandLine(const OutputType& type, const QCommandLineParser& parser) {
  OutputCommandLine line;
  const QStringList positional = parser.positionalArguments();
  // The first positional argument is the set; any after it are kept as extraFiles.
  line.input = positional.value(0);
  line.options.extraFiles = positional.mid(1);
  const QString given = parser.value(QLatin1String(kOutput));
  // The default path is used only when -o is empty and the row writes beside the set; otherwise
  // output stays as given, possibly empty.
  line.output = given.isEmpty() && type.besideSet ? DefaultOutputPath(line.input, type) : given;
  QString extension = QFileInfo(line.output).suffix().toLower();
  // Only a row with several extensions checks the suffix; a row with one accepts any output name.
  if (type.extensions.size() > 1) {
    bool known = false;
    for (const char* choice : type.extensions)
      known = known || extension == QLatin1String(choice + 1);
    if (!known) {
      line.error = QCoreApplication::translate("OutputCommandLine", "%1 must end in %2")
                       .arg(QLatin1String(type.fileNoun), ExtensionChoice(type.extensions));
      return line;
    }
  }
  if (type.parse != nullptr) {
    ParsedOutputOptions parsed = type.parse(parser);
    if (parsed.error) {
      line.error = std::move(parsed.error);
      return line;
    }
    // The row's parser returns fresh options, so the positional extra files are moved into them
    // before they replace line.options.
    parsed.options.extraFiles = std::move(line.options.extraFiles);
    line.options = std::move(parsed.options);
  }
  // Set after parse, so the output's suffix overrides any extension the row's parser gave.
  line.options.extension = std::move(extension);
  if (type.takesProblems && parser.isSet(QLatin1String(kProblems)))
    line.options.problemList = parser.value(QLatin1String(kProblems));
  return line;
}
