/*
 * Declares the --problems option and reads it into a ProblemChoice, checked against the set's
 * problem count.
 */
#include "publish_app/problems_option.h"

#include "publish_app/terminal_text.h"

CommandOption ProblemsOption() {
  return {{QStringLiteral("problems")}, "LIST", "only these problems of the set, as 1-10,15"};
}

std::optional<ProblemChoice> ReadProblemsOption(const Invocation& invocation, std::int32_t count) {
  const QString option = QStringLiteral("problems");
  // An absent option gives a default ProblemChoice, which stands for every problem.
  if (!invocation.parser.isSet(option)) return ProblemChoice{};
  const ParsedProblemChoice parsed = ReadProblemChoice(invocation.parser.value(option), count);
  if (!parsed.error) return parsed.choice;
  // On an error the usage hint names the running command, and nullopt tells the caller to stop.
  const QString command = QLatin1String(invocation.command.name);
  PrintLine(invocation.err, QStringLiteral("quorvel-publish %1: ").arg(command) + *parsed.error);
  PrintLine(invocation.err, QStringLiteral("Try 'quorvel-publish %1 --help'.").arg(command));
  return std::nullopt;
}
