/*
 * Runs the check command. CheckFile loads and checks each file into a FileResult, and Totals adds
 * up every result as it comes. Without --json, each file's findings are printed as soon as it is
 * done, and a summary line ends the output. With --json, every file becomes an object, and one
 * document holding these objects and the summary is written at the end. Unreadable files are
 * reported on stderr in both modes and do not stop the rest.
 */
#include "publish_app/cli/check_command.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>

#include "publish/check/checked_file.h"
#include "publish/check/rule_catalogue.h"
#include "publish_app/cli/exit_status.h"
#include "publish_app/cli/terminal_text.h"
#include "publish_app/messages/message_language.h"

QString CheckDetails() {
  // The rules' lines come from the catalogue, so a new rule is listed here
  // as soon as it exists.
  return QCoreApplication::translate(
             "CheckCommand",
             "Checks every problem of each problem file: that some order of its choices\n"
             "rebuilds the English sentence, and that exactly one does. Never writes the files.\n"
             "\n"
             "Prints one line per finding, then a summary:\n"
             "  FILE:PROBLEM: SEVERITY: [RULE] message\n"
             "PROBLEM counts from 1 as the editor's counter does; it is 0 for a finding\n"
             "about the file as a whole (its line count, its title).\n"
             "\n"
             "Rules:\n") +
         RuleHelpLines(RuleSource::Check) + QLatin1Char('\n');
}

namespace {

// Rule and severity names are turned into QString byte for byte as Latin-1.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

struct FileResult {
  QString file;
  QString failure;  // set when the file could not be read
  std::int32_t problems = 0;
  FindingList findings;
};

// The findings are moved out rather than copied, since the CheckedFile is destroyed when this
// returns.
FileResult CheckFile(const QString& file) {
  FileResult result{file, {}, 0, {}};
  const std::unique_ptr<CheckedFile> checked = LoadCheckedFile(file);
  // An unreadable file keeps 0 problems and no findings, so it adds only to the unreadable count.
  if (!checked->Loaded()) {
    result.failure = checked->failure;
    return result;
  }
  result.problems = static_cast<std::int32_t>(checked->set->problems.size());
  result.findings = std::move(checked->check.findings);
  return result;
}

struct Totals {
  std::int32_t files = 0, unreadable = 0, problems = 0, errors = 0, warnings = 0, notes = 0;

  void Add(const FileResult& result) {
    ++files;
    if (!result.failure.isEmpty()) ++unreadable;
    problems += result.problems;
    for (const Finding& finding : result.findings) {
      if (finding.severity == Severity::Error) ++errors;
      if (finding.severity == Severity::Warning) ++warnings;
      if (finding.severity == Severity::Note) ++notes;
    }
  }
  int ExitStatus() const {
    // An unreadable file outranks errors: with both, the status is ExitNothingDone. Warnings and
    // notes never change it.
    return unreadable > 0 ? ExitNothingDone : errors > 0 ? ExitReported : ExitClean;
  }
};

QString Plural(std::int32_t count, const char* word) { return CountOf(count, word); }

QString SummaryLine(const Totals& totals) {
  QString line = QCoreApplication::translate("CheckCommand", "%1, %2: %3, %4, %5")
                     .arg(Plural(totals.files, "file"), Plural(totals.problems, "problem"),
                          Plural(totals.errors, "error"), Plural(totals.warnings, "warning"),
                          Plural(totals.notes, "note"));
  // This part is added only when some file failed, so a run where every file was read shows just
  // the counts.
  if (totals.unreadable > 0)
    line += QCoreApplication::translate("CheckCommand", "; %1 could not be read")
                .arg(Plural(totals.unreadable, "file"));
  return line;
}

QJsonObject FileJson(const FileResult& result) {
  QJsonObject object{{QStringLiteral("file"), result.file}};
  // A failed file gets only "file" and "error", with no "problems" or "findings" keys, so a reader
  // tells the two kinds apart by which keys are present.
  if (!result.failure.isEmpty()) {
    object.insert(QStringLiteral("error"), result.failure);
    return object;
  }
  QJsonArray findings;
  for (const Finding& finding : result.findings)
    findings.append(
        QJsonObject{{QStringLiteral("problem"), finding.problem},
                    {QStringLiteral("severity"), Latin1(SeverityName(finding.severity))},
                    {QStringLiteral("rule"), Latin1(finding.rule)},
                    {QStringLiteral("message"), finding.message}});
  object.insert(QStringLiteral("problems"), result.problems);
  object.insert(QStringLiteral("findings"), findings);
  return object;
}

QJsonObject SummaryJson(const Totals& totals) {
  return {{QStringLiteral("files"), totals.files},
          {QStringLiteral("unreadable"), totals.unreadable},
          {QStringLiteral("problems"), totals.problems},
          {QStringLiteral("errors"), totals.errors},
          {QStringLiteral("warnings"), totals.warnings},
          {QStringLiteral("notes"), totals.notes}};
}

}  // namespace

int RunCheck(const Invocation& invocation) {
  QTextStream& out = invocation.out;
  QTextStream& err = invocation.err;
  const bool json = invocation.parser.isSet(QStringLiteral("json"));
  const QStringList files = invocation.parser.positionalArguments();
  // The findings' messages in --json are Japanese in every locale.
  std::optional<ScopedJapaneseContext> japaneseFindings;
  // The optional makes the context exist only with --json. It stays in force until RunCheck
  // returns, so every file's check runs inside it.
  if (json) japaneseFindings.emplace("SetCheck");
  Totals totals;
  QJsonArray fileObjects;
  for (const QString& file : files) {
    const FileResult result = CheckFile(file);
    totals.Add(result);
    if (!result.failure.isEmpty()) {
      // out is flushed first and err right after, so on a shared terminal the error lands after
      // the findings of earlier files.
      out.flush();
      PrintLine(err, QStringLiteral("quorvel-publish check: ") +
                         QCoreApplication::translate("CommandLine", "%1: cannot read: %2")
                             .arg(file, result.failure));
      err.flush();
    }
    if (json) {
      fileObjects.append(FileJson(result));
      // In JSON mode nothing is printed per file; the findings go only into the document.
      continue;
    }
    for (const Finding& finding : result.findings) PrintLine(out, FindingLine(file, finding));
    out.flush();
  }
  if (json) {
    const QJsonObject document{{QStringLiteral("files"), fileObjects},
                               {QStringLiteral("summary"), SummaryJson(totals)}};
    out << QJsonDocument(document).toJson(QJsonDocument::Indented);
  } else {
    out << SummaryLine(totals) << '\n';
  }
  // The status is worked out over every file, so one unreadable file anywhere gives
  // ExitNothingDone, even though the other files were checked and printed.
  return totals.ExitStatus();
}
