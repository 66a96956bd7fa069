#include "publish_app/table_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/exceptions.h"
#include "publish/problem_set.h"
#include "publish/read_failure.h"
#include "publish/same_file.h"
#include "publish/set_check.h"
#include "publish/table_export.h"

namespace {

const char kUsage[] = "Usage: quorvel-publish table SET.qvl -o OUT.csv|OUT.xlsx";

const char kDescription[] =
    "Writes the set as a table, one row per problem: number, Japanese, English, the\n"
    "English marked with \" / \" in the answer order, sentence start and end, the\n"
    "choices in stored order, and the check's status and rules. OUT.csv is UTF-8\n"
    "with a byte-order mark, as Excel opens it; OUT.xlsx is a workbook.\n"
    "'quorvel-publish import --keep-order' reads the table back into the same set.\n"
    "\n"
    "Exit status: 0 written; 1 written, but the set is no whole set (see standard\n"
    "error); 2 nothing written.";

std::optional<QString> SaveCsv(const std::string& text, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return file.errorString();
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace

int RunTableCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("the table to write (.csv or .xlsx)"),
                                  QStringLiteral("OUT"));
  parser.addOption(output);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("SET"), QStringLiteral("the problem file"));
  const auto usageError = [&](const QString& message) {
    err << "quorvel-publish table: " << message << '\n' << kUsage << '\n';
    return 2;
  };
  if (!parser.parse(QStringList{QStringLiteral("quorvel-publish table")} + arguments))
    return usageError(parser.errorText());
  if (parser.isSet(help)) {
    // Qt's usage line names the program by its path; ours names the command.
    const QString text = parser.helpText();
    out << kUsage << text.mid(text.indexOf(QLatin1Char('\n')));
    return 0;
  }
  if (parser.isSet(version)) {
    out << "quorvel-publish " << QCoreApplication::applicationVersion() << '\n';
    return 0;
  }
  const QStringList sets = parser.positionalArguments();
  if (sets.size() != 1) return usageError(QStringLiteral("give exactly one problem file"));
  if (!parser.isSet(output)) return usageError(QStringLiteral("no table given (-o OUT.csv)"));
  const QString setPath = sets.front();
  const QString tablePath = parser.value(output);
  const QString suffix = QFileInfo(tablePath).suffix().toLower();
  if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx"))
    return usageError(QStringLiteral("the table must end in .csv or .xlsx"));
  if (SameFile(setPath, tablePath))
    return usageError(QStringLiteral("the table would be the problem file itself"));

  ProblemSet set;
  try {
    set = LoadProblemSet(QFile::encodeName(setPath).toStdString());
  } catch (const Exception& error) {
    err << "quorvel-publish table: " << setPath
        << ": cannot read: " << ReadFailureReason(setPath, error) << '\n';
    return 2;
  }
  const SetCheck check = CheckSet(set);
  const SetTable table = TableOfSet(set, check);
  const std::optional<QString> failure =
      suffix == QLatin1String("csv")
          ? SaveCsv(CsvText(table), tablePath)
          : WriteXlsx(table, QFileInfo(setPath).completeBaseName(), tablePath);
  if (failure) {
    err << "quorvel-publish table: " << tablePath << ": cannot write: " << *failure << '\n';
    return 2;
  }
  bool whole = true;
  for (const Finding& finding : check.findings) {
    if (finding.problem != 0 || finding.severity != Severity::Error) continue;
    err << setPath << ":0: error: ["
        << QLatin1String(finding.rule.data(), static_cast<qsizetype>(finding.rule.size())) << "] "
        << finding.message << '\n';
    whole = false;
  }
  out << tablePath << ": " << table.rows.size() << (table.rows.size() == 1 ? " row" : " rows")
      << '\n';
  return whole ? 0 : 1;
}

int RunTable(const QStringList& arguments) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  return RunTableCommand(arguments, out, err);
}
