/*
 * Shared command-line flow for the commands that publish a set. RunPublish parses FILE and -o OUT,
 * refuses when OUT is the input file, loads and checks the set, and prints what is left out
 * through ReportLeftOut. It then hands the arguments, set and check to the caller's writer.
 * Nothing is written when parsing fails, when the output is the input, or when no problem is
 * publishable; these refusals exit with 1, and read or write failures with 2. SaveBytes is a
 * writer helper that goes through QSaveFile, so the old output stays until the new one is
 * committed.
 */
#include "publish_app/publish_output.h"

#include <QFile>
#include <QSaveFile>

#include "platform/exceptions.h"
#include "publish/same_file.h"

std::optional<PublishArguments> ParsePublishArguments(const QStringList& arguments, bool allowKey,
                                                      const char* usage, QTextStream& err) {
  PublishArguments parsed;
  QString problem;
  // The loop stops at the first problem, so only one mistake is reported: for `a b -x` it stops at
  // `b` with "only one FILE" and never reaches -x.
  for (qsizetype i = 0; i < arguments.size() && problem.isEmpty(); ++i) {
    const QString& argument = arguments[i];
    // -o takes the next argument whatever it looks like, so `-o -x` names an output file called
    // -x.
    if (argument == QLatin1String("-o")) {
      if (i + 1 >= arguments.size())
        problem = QStringLiteral("-o needs a file name");
      else if (!parsed.output.isEmpty())
        problem = QStringLiteral("only one -o");
      else
        parsed.output = arguments[++i];
    } else if (allowKey && argument == QLatin1String("--key")) {
      // --key is only recognized when allowKey is set; otherwise it falls into the unknown-option
      // branch below.
      parsed.key = true;
    } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      // A lone "-" is not an option (size > 1), so it is taken as the input name.
      problem = QStringLiteral("unknown option ") + argument;
    } else if (!parsed.input.isEmpty()) {
      problem = QStringLiteral("only one FILE");
    } else {
      parsed.input = argument;
    }
  }
  // Missing arguments are checked only after the loop and only when nothing else went wrong, so
  // exactly one message is printed.
  if (problem.isEmpty() && parsed.input.isEmpty()) problem = QStringLiteral("no FILE given");
  if (problem.isEmpty() && parsed.output.isEmpty()) problem = QStringLiteral("no -o OUT given");
  if (problem.isEmpty()) return parsed;
  err << "quorvel-publish: " << problem << "\nusage: quorvel-publish " << usage << '\n';
  return std::nullopt;
}

int ReportLeftOut(const QString& file, const SetCheck& check, QTextStream& err) {
  // Each line is FILE:N:, then the `what` prefix, the rule in brackets and the message; the rule
  // is a string_view, so it is wrapped by its size because it need not end in a null.
  auto print = [&](const Finding& finding, const char* what) {
    err << file << ':' << finding.problem << ": " << what << '['
        << QLatin1String(finding.rule.data(), static_cast<qsizetype>(finding.rule.size())) << "] "
        << finding.message << '\n';
  };
  // Set-level errors (problem 0) come first; warnings on the set are not printed.
  for (const Finding& finding : check.findings)
    if (finding.problem == 0 && finding.severity == Severity::Error) print(finding, "");
  int published = 0;
  for (std::size_t index = 0; index < check.problems.size(); ++index) {
    const CheckedProblem& checked = check.problems[index];
    // Publishable problems are only counted; nothing is printed for them.
    if (checked.Publishable()) {
      ++published;
      continue;
    }
    bool said = false;
    for (const Finding& finding : check.FindingsOf(index)) {
      if (finding.severity != Severity::Error) continue;
      print(finding, "left out: ");
      said = true;
    }
    // A problem kept back for no error (a blank one) is still named.
    if (!said) err << file << ':' << checked.problem->number << ": left out\n";
  }
  // For example, five problems with two left out prints their lines and returns 3; RunPublish
  // treats 0 as a refusal.
  return published;
}

std::optional<QString> SaveBytes(const QString& path, std::string_view bytes) {
  QSaveFile file(path);
  const auto size = static_cast<qint64>(bytes.size());
  // Any failing step (open, short write, commit) returns QSaveFile's error string; an uncommitted
  // QSaveFile is discarded, so the existing file at path is left untouched.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size || !file.commit())
    return file.errorString();
  return std::nullopt;
}

int RunPublish(const QStringList& arguments, bool allowKey, const char* usage,
               const PublishWriter& write) {
  QTextStream err(stderr);
  const std::optional<PublishArguments> parsed =
      ParsePublishArguments(arguments, allowKey, usage, err);
  if (!parsed) return PublishRefused;
  // Checked before loading, so the input is never read when the command would overwrite it.
  if (SameFile(parsed->input, parsed->output)) {
    err << "quorvel-publish: " << parsed->output << ": is the problem file itself; not written\n";
    return PublishRefused;
  }
  // Loading, checking and writing may throw Exception; each such failure becomes a file-error
  // exit.
  try {
    // QFile::encodeName gives the path in the local file-system encoding that the std::string
    // loader takes.
    const ProblemSet set = LoadProblemSet(QFile::encodeName(parsed->input).toStdString());
    const SetCheck check = CheckSet(set);
    if (ReportLeftOut(parsed->input, check, err) == 0) {
      err << "quorvel-publish: " << parsed->input << ": no problem to publish; " << parsed->output
          << " not written\n";
      return PublishRefused;
    }
    // The writer returns a message on failure; an empty optional means the output is complete.
    if (const std::optional<QString> failure = write(*parsed, set, check)) {
      err << "quorvel-publish: " << parsed->output << ": " << *failure << '\n';
      return PublishFileError;
    }
    return PublishWritten;
  } catch (const Exception& error) {
    err << "quorvel-publish: " << error.Message() << '\n';
    return PublishFileError;
  }
}
