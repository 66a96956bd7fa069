/*
 * Runs the table subcommand. It works out the output path, checks the suffix, refuses outputs that
 * OutputRefusal rejects, loads and checks the set, and reads the --problems choice. For .xlsx it
 * checks the sheet limits before anything is written. The table is written through
 * WriteOutputFile. The set's own errors are printed only after a successful write, and they turn
 * the exit status from clean to reported. Every failure before or during the write returns
 * ExitNothingDone.
 */
#include "publish_app/table_command.h"

#include <QDir>
#include <QFileInfo>

#include "publish/checked_file.h"
#include "publish/output_file.h"
#include "publish/table_export.h"
#include "publish_app/exit_status.h"
#include "publish_app/problems_option.h"
#include "publish_app/terminal_text.h"

// Detailed help describing the table's columns, encodings and round trip; the writing code below
// does not read it.
const char kTableDetails[] =
    "Writes the set as a table: a first row 題名 | TITLE, then one row per problem:\n"
    "number, Japanese, English, the English marked with \" / \" in the answer order,\n"
    "sentence start and end, 不要語 (the choices the answer leaves out), 文頭小文字\n"
    "(○ where the answer starts with a choice in lower case), the choices in stored\n"
    "order, and the check's status and rules. OUT.csv is UTF-8 with a byte-order\n"
    "mark, as Excel opens it; a cell that begins with = + - @, a tab, a CR or an\n"
    "apostrophe gets an apostrophe first, so that a spreadsheet shows it as text\n"
    "rather than running it as a formula. OUT.xlsx is a workbook of one sheet; a set\n"
    "too large for one (more than 1,048,574 problems, or more than 32,767 characters\n"
    "in a cell) is refused, as the .csv holds it whole. Without -o the table is\n"
    "FILE's name with .csv. 'quorvel-publish import' reads the table back into the\n"
    "same problems, shuffled; with --keep-order into the same set byte for byte,\n"
    "title included, but for one exception: a character stored in the NEC-selected\n"
    "IBM rows (ED/EE, e.g. 髙 EE E0) or as NEC's copy of a JIS symbol (∵ 87 9A) comes\n"
    "back in the code Windows writes for it (FB FC, 81 E6), the same character. With\n"
    "--problems the table holds only the problems listed, each with its number in\n"
    "the set.\n";

int RunTable(const Invocation& invocation) {
  QTextStream& out = invocation.out;
  QTextStream& err = invocation.err;
  // constFirst assumes at least one positional argument was given.
  const QString setPath = invocation.parser.positionalArguments().constFirst();
  QString tablePath = invocation.parser.value(QStringLiteral("output"));
  // Without -o the table goes beside the set: /lessons/unit3.qvl becomes /lessons/unit3.csv, since
  // completeBaseName drops only the last suffix.
  if (tablePath.isEmpty()) {
    const QFileInfo set(setPath);
    tablePath = QDir(set.path()).filePath(set.completeBaseName() + QStringLiteral(".csv"));
  }
  // Case is ignored, so OUT.CSV and OUT.Xlsx are accepted; anything else is refused before the set
  // is read.
  const QString suffix = QFileInfo(tablePath).suffix().toLower();
  if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx")) {
    PrintLine(err, QStringLiteral("quorvel-publish table: the table must end in .csv or .xlsx"));
    PrintLine(err, QStringLiteral("Try 'quorvel-publish table --help'."));
    return ExitNothingDone;
  }
  // Checked before loading, so a refused output never costs a read.
  if (const std::optional<QString> refusal = OutputRefusal(setPath, tablePath)) {
    PrintLine(err, QStringLiteral("quorvel-publish table: ") + *refusal);
    return ExitNothingDone;
  }
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(setPath);
  // LoadCheckedFile returns an object even when reading fails; its failure text gives the reason.
  if (!file->Loaded()) {
    PrintLine(
        err,
        QStringLiteral("quorvel-publish table: %1: cannot read: %2").arg(setPath, file->failure));
    return ExitNothingDone;
  }
  // The problem count bounds the numbers --problems may name; an empty result ends the command
  // without writing.
  const std::optional<ProblemChoice> chosen =
      ReadProblemsOption(invocation, static_cast<std::int32_t>(file->set->problems.size()));
  if (!chosen) return ExitNothingDone;
  // Counted up front so the closing line can report how many rows were written.
  const std::size_t rows = TableRowCount(*file->set, *chosen);
  const TableFormat format = suffix == QLatin1String("xlsx") ? TableFormat::Xlsx : TableFormat::Csv;
  // Only the workbook has size limits; they are checked before WriteOutputFile, so an oversized
  // set leaves no file behind.
  if (format == TableFormat::Xlsx) {
    if (const std::optional<QString> tooLarge =
            XlsxLimitFailure(*file->set, file->check, *chosen)) {
      PrintLine(err, QStringLiteral("quorvel-publish table: %1: %2; nothing was written")
                         .arg(tablePath, *tooLarge));
      return ExitNothingDone;
    }
  }
  // The rows keep the set's numbers, so that the table reads back as those problems.
  TableOptions options;
  options.chosen = *chosen;
  options.sheetName = QFileInfo(setPath).completeBaseName();
  const std::optional<QString> failure =
      WriteOutputFile(setPath, tablePath, [&](QIODevice& device, QString& error) {
        return WriteTable(*file->set, file->check, format, device, error, options);
      });
  if (failure) {
    PrintLine(err, QStringLiteral("quorvel-publish table: ") + *failure);
    return ExitNothingDone;
  }
  // A set with stray or missing lines is written as far as it is whole.
  bool whole = true;
  // Only set-level errors (problem 0) are printed here; per-problem findings are not.
  for (const Finding& finding : file->check.findings) {
    if (finding.problem != 0 || finding.severity != Severity::Error) continue;
    PrintLine(err, FindingLine(setPath, finding));
    whole = false;
  }
  PrintLine(out,
            QStringLiteral("%1: %2").arg(tablePath, CountOf(static_cast<long long>(rows), "row")));
  // For example, a set with one stray line is still written, and the command exits with
  // ExitReported rather than ExitClean.
  return whole ? ExitClean : ExitReported;
}
