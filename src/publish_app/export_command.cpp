/*
 * Hand-parses "FILE [-o OUT]" for the qti and moodle commands, defaulting OUT to FILE's name with
 * the given extension. It then runs ExportFile, prints each notice on standard error as "FILE:N:
 * severity: [rule] message", and reports the count written. Exit status is 2 for bad arguments or
 * nothing written, 1 when problems were left out, and 0 otherwise.
 */
#include "publish_app/export_command.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "publish/export_file.h"

namespace {

struct ExportArguments {
  QString source;
  QString target;
  QString error;
};

ExportArguments ParseArguments(const QStringList& arguments, const char* extension) {
  ExportArguments parsed;
  // A lone "-" fails the size check, so it is taken as the source rather than as an option.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("-o") || argument == QLatin1String("--output")) {
      if (i + 1 >= arguments.size()) {
        parsed.error = argument + QStringLiteral(" needs a file name");
        return parsed;
      }
      // A later -o or --output replaces an earlier one.
      parsed.target = arguments[++i];
    } else if (argument.startsWith(QLatin1String("--output="))) {
      // Nine characters is the length of "--output=", so only the value after it is kept.
      parsed.target = argument.mid(9);
    } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      parsed.error = QStringLiteral("unknown option ") + argument;
      return parsed;
    } else if (parsed.source.isEmpty()) {
      parsed.source = argument;
    } else {
      parsed.error = QStringLiteral("one problem file at a time");
      return parsed;
    }
  }
  if (parsed.source.isEmpty()) {
    parsed.error = QStringLiteral("no problem file given");
  } else if (parsed.target.isEmpty()) {
    const QFileInfo info(parsed.source);
    // With no -o, "a/b.qvl" and ".zip" give "a/b.zip" in the source's own folder.
    parsed.target = QDir(info.path()).filePath(info.completeBaseName() + QLatin1String(extension));
  }
  return parsed;
}

}  // namespace

int RunExport(ExportTarget format, const QStringList& arguments, const char* extension) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  const ExportArguments parsed = ParseArguments(arguments, extension);
  if (!parsed.error.isEmpty()) {
    err << "quorvel-publish: " << parsed.error << "\nUsage: quorvel-publish "
        << (format == ExportTarget::Qti ? "qti" : "moodle") << " FILE [-o OUT" << extension
        << "]\n";
    return 2;
  }
  const ExportOutcome outcome = ExportFile(format, parsed.source, parsed.target);
  for (const ExportNotice& notice : outcome.notices)
    err << parsed.source << ':' << notice.problem << ": "
        << QLatin1String(SeverityName(notice.severity).data()) << ": ["
        << QLatin1String(notice.rule.data()) << "] " << notice.message << '\n';
  if (!outcome.Written()) {
    err << "quorvel-publish: " << outcome.failure << '\n';
    return 2;
  }
  out << parsed.target << ": " << outcome.exported << " problems written, " << outcome.leftOut
      << " left out\n";
  // Writing succeeded here, so the status only tells whether any problem was left out.
  return outcome.leftOut > 0 ? 1 : 0;
}
