/*
 * Carries out the import command, from its help text to its run. RunImport first settles every
 * command-line question (the output, --force against --append, the encoding, the seed, and whether
 * the output is the table itself), so a usage error is reported before the table is read. It then
 * reads the table's bytes, decodes them into rows, turns the rows into problems, builds the set's
 * lines and writes them. Last, it checks the bytes it wrote, in memory, and prints a summary.
 * Every stop before or during the write returns ExitNothingDone with one line on standard error.
 * After a write, the exit is ExitReported when rows were left out or the check found errors, and
 * ExitClean otherwise.
 */
#include "publish_app/cli/import_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <limits>
#include <optional>
#include <string>

#include "choices/random_source.h"
#include "platform/exceptions.h"
#include "publish/check/rule_catalogue.h"
#include "publish/check/set_check.h"
#include "publish/common/same_file.h"
#include "publish/import/import_set.h"
#include "publish/import/table_import.h"
#include "publish/import/table_source.h"
#include "publish/set/problem_set.h"
#include "publish_app/cli/exit_status.h"
#include "publish_app/cli/terminal_text.h"

// The text is translated when this is called rather than when the table is built, so it follows
// whatever translator is installed by then. The rule lines at its end come from RuleHelpLines for
// the import source.
QString ImportDetails() {
  // The rules' lines come from the catalogue, as check's do.
  return QCoreApplication::translate(
             "CommandHelp",
             "Makes a problem file from a table of sentences, one problem per row: an .xlsx\n"
             "or .ods workbook (its first sheet, or --sheet), or CSV or tab-separated text as\n"
             "a spreadsheet saves it (UTF-8, UTF-16 with a byte-order mark as Excel's\n"
             "Unicode text, or Shift_JIS). Cells read as the spreadsheet shows them. A first\n"
             "row 題名 | TITLE gives the set's title. A header row may name the columns 和文,\n"
             "英文 and the optional 区切り, 文頭, 文末, 不要語 (the extra word) and 文頭小文字\n"
             "(a mark there: no sentence start for that row, as --no-start); without one,\n"
             "the first two columns are the Japanese and the English sentence. Mark the\n"
             "English with \" / \" between phrases (\"|\" after the sentence end), or leave it\n"
             "unmarked to cut it into words. A \"/\" marks a phrase only with a blank on each\n"
             "side: \"and/or\", \"9/10\" and \"km/h\" stay whole words. TABLE \"-\" reads "
             "standard\n"
             "input. A cell holding a NUL byte, or a character Shift_JIS lacks, is an error of\n"
             "its row. A cell that begins with an apostrophe and then = + - @, a tab, a CR or\n"
             "a second apostrophe, as 'table' writes such cells, loses that first apostrophe.\n"
             "The set is written as every output is: never through a symbolic link, never onto\n"
             "a FIFO or a device; --force replaces only a regular file, and --append refuses a\n"
             "set it cannot read whole (a NUL byte, stray lines). After writing, the set is\n"
             "checked and its findings are printed as 'check' prints them.\n") +
         QLatin1Char('\n') +
         QCoreApplication::translate(
             "ImportCommand",
             "Rules of the rows' findings, beside the check's (and unshuffled: choices that\n"
             "every order answers, taken as they stand):\n") +
         RuleHelpLines(RuleSource::Import);
}

namespace {

// This narrows a size_t count to the long long that CountOf takes.
QString Count(std::size_t count, const char* word) {
  return CountOf(static_cast<long long>(count), word);
}

}  // namespace

int RunImport(const Invocation& invocation) {
  QTextStream& out = invocation.out;
  QTextStream& err = invocation.err;
  const QCommandLineParser& parser = invocation.parser;
  const QString output = QStringLiteral("output");
  const QString encoding = QStringLiteral("encoding");
  const QString seed = QStringLiteral("seed");
  const QString title = QStringLiteral("title");
  // Every usage refusal prints two lines, the prefixed problem and then the --help hint, and exits
  // with status 2.
  const auto usageError = [&](const QString& message) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") + message);
    PrintLine(err, QCoreApplication::translate("CommandLine", "Try 'quorvel-publish %1 --help'.")
                       .arg(QStringLiteral("import")));
    return ExitNothingDone;
  };
  // Only the first positional argument is used, as the table (see `tables.front()` below).
  const QStringList tables = parser.positionalArguments();
  // -o is required. Without it nothing is opened.
  if (!parser.isSet(output))
    return usageError(
        QCoreApplication::translate("ImportCommand", "no problem file given (-o SET.qvl)"));
  // The two ways of treating an existing set cannot be combined, so asking for both is refused
  // before any file is touched.
  if (parser.isSet(QStringLiteral("force")) && parser.isSet(QStringLiteral("append")))
    return usageError(
        QCoreApplication::translate("ImportCommand", "--force and --append exclude each other"));
  std::optional<TableEncoding> forced;
  // An unset --encoding leaves `forced` empty, and ReadSourceTable receives no forced encoding. A
  // set name that TableEncodingNamed rejects is a usage error that quotes the name.
  if (parser.isSet(encoding)) {
    forced = TableEncodingNamed(parser.value(encoding));
    if (!forced)
      return usageError(
          QCoreApplication::translate("ImportCommand", "unknown encoding %1 (utf-8 or shift_jis)")
              .arg(parser.value(encoding)));
  }
  // With --seed, the choices are shuffled the same way on every run. Without it, the seed comes
  // from the clock.
  ProgramRandom random;
  if (parser.isSet(seed)) {
    bool ok = false;
    // toUInt fails, and ok stays false, for text that is not a number, for a negative number, and
    // for a value above the uint maximum. The message quotes that maximum and the text given.
    const uint value = parser.value(seed).toUInt(&ok);
    if (!ok)
      return usageError(QCoreApplication::translate(
                            "ImportCommand", "--seed takes a whole number from 0 to %1, not %2")
                            .arg(std::numeric_limits<uint>::max())
                            .arg(parser.value(seed)));
    random.Seed(value);
  } else {
    random.SeedFromClock();
  }
  const QString table = tables.front();
  const QString setPath = parser.value(output);
  // "-" is standard input, so there is no file to compare. Otherwise, a set path naming the same
  // file as the table is refused, so that writing cannot overwrite the input.
  if (table != QLatin1String("-") && SameFile(table, setPath))
    return usageError(
        QCoreApplication::translate("ImportCommand", "the problem file would be the table itself"));

  // The table is mapped rather than copied. Should another program cut it
  // short meanwhile, the import ends with this line: it is read to the end
  // before the set is written.
  const CutShortExit onCut{
      (TerminalSafe(QStringLiteral("quorvel-publish import: ") +
                    QCoreApplication::translate("ImportCommand",
                                                "%1: cut short while it was read; "
                                                "nothing was written")
                        .arg(table)) +
       QLatin1Char('\n'))
          .toStdString(),
      ExitNothingDone};
  // ReadTableFile gets the address of onCut, which lives until RunImport returns. Its message was
  // composed before reading: made terminal-safe, ending in a newline, with exit status 2. A
  // non-empty failure means nothing usable was read.
  TableBytes bytes = ReadTableFile(table, &onCut);
  if (!bytes.failure.isEmpty()) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") +
                       QCoreApplication::translate("CommandLine", "%1: cannot read: %2")
                           .arg(table, bytes.failure));
    return ExitNothingDone;
  }
  // An unset --sheet gives an empty sheet name, since QCommandLineParser::value returns an empty
  // string for an option that is not set.
  TableSource source;
  source.encoding = forced;
  source.sheet = parser.value(QStringLiteral("sheet"));
  // The bytes are moved into the reader. A missing table means the bytes could not be decoded as a
  // table, and read.failure says why.
  SourceTable read = ReadSourceTable(std::move(bytes.bytes), source);
  if (!read.table) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") +
                       QCoreApplication::translate("CommandLine", "%1: cannot read: %2")
                           .arg(table, read.failure));
    return ExitNothingDone;
  }
  // The rows are held in an optional so that they can be dropped once the set's lines are built,
  // before the set is written.
  std::optional<CsvTable> rows = std::move(read.table);
  ImportOptions options;
  options.noStart = parser.isSet(QStringLiteral("no-start"));
  options.keepOrder = parser.isSet(QStringLiteral("keep-order"));
  // Each finding is printed against the table's name before the outcome is judged, so a refusal or
  // a row error is explained on standard error before the stop line.
  const TableImport imported = ImportTable(*rows, options, random);
  for (const Finding& finding : imported.findings) PrintLine(err, FindingLine(table, finding));
  if (imported.refused) return ExitNothingDone;
  // Without --keep-going, any row with errors stops the run. One row gets the singular message; 3
  // rows get "3 rows have errors; nothing was written ...".
  if (imported.rowsLeftOut > 0 && !parser.isSet(QStringLiteral("keep-going"))) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") +
                       (imported.rowsLeftOut == 1
                            ? QCoreApplication::translate(
                                  "ImportCommand",
                                  "1 row has errors; nothing was written (--keep-going leaves "
                                  "them out)")
                            : QCoreApplication::translate(
                                  "ImportCommand",
                                  "%1 rows have errors; nothing was written (--keep-going "
                                  "leaves them out)")
                                  .arg(imported.rowsLeftOut)));
    return ExitNothingDone;
  }
  // With --keep-going, every row can be left out, which leaves no problems; nothing is written
  // then either.
  if (imported.problems.empty()) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") +
                       QCoreApplication::translate(
                           "ImportCommand", "%1: no problem in the table; nothing was written")
                           .arg(table));
    return ExitNothingDone;
  }

  // target.table is set only for a real file, not for standard input. The title is chosen in
  // order: --title, then the table's own title row, then DefaultTitle from the two paths.
  ImportTarget target;
  target.path = setPath;
  if (table != QLatin1String("-")) target.table = table;
  target.title = parser.isSet(title) ? parser.value(title)
                 : imported.title    ? *imported.title
                                     : DefaultTitle(table, setPath);
  target.force = parser.isSet(QStringLiteral("force"));
  target.append = parser.isSet(QStringLiteral("append"));
  // ImportedSetLines returns the bytes to write, or a failure. When appending, it also returns how
  // many problems the existing set already held.
  SetLines lines = ImportedSetLines(imported.problems, target);
  // Nothing is read from the table from here on.
  rows.reset();
  if (!lines.failure.isEmpty()) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") + lines.failure);
    return ExitNothingDone;
  }
  // WriteSet returns a message only when it failed to write.
  if (const std::optional<QString> failure = WriteSet(lines.lines, target)) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") + failure.value());
    return ExitNothingDone;
  }

  // The set as written, checked as `check` checks it: the bytes just
  // written are the file's, so they are checked where they are rather
  // than read back.
  std::int32_t errors = 0, warnings = 0, notes = 0;
  std::int32_t problems = 0;
  // The check parses the very bytes that were written; they are moved in and not used again. If
  // they cannot be parsed, the exit is 2 even though the file is already on disk.
  try {
    const ProblemSet written = ProblemSetFromText(std::move(lines.lines.bytes), lines.lines.size);
    const SetCheck check = CheckSet(written);
    // This counts the whole set as written. With --append, that includes the existing problems: 5
    // imported after 10 gives "5 problems imported after 10 of the set; check: 15 problems, ...".
    problems = static_cast<std::int32_t>(written.problems.size());
    for (const Finding& finding : check.findings) PrintLine(err, FindingLine(setPath, finding));
    errors = check.Count(Severity::Error);
    warnings = check.Count(Severity::Warning);
    notes = check.Count(Severity::Note);
  } catch (const Exception& error) {
    PrintLine(err, QStringLiteral("quorvel-publish import: ") +
                       QCoreApplication::translate("ImportCommand", "%1: cannot read back: %2")
                           .arg(setPath, error.Message()));
    return ExitNothingDone;
  }
  // Standard error is flushed before the summary goes to standard output, so on a shared terminal
  // the findings come before the summary.
  err.flush();
  // Joined, not formatted: a file name may hold "%1".
  QString summary = setPath + QStringLiteral(": ") +
                    QCoreApplication::translate("ImportCommand", "%1 imported")
                        .arg(Count(imported.problems.size(), "problem"));
  // " after N of the set" appears only when appending to a set that already held problems.
  if (lines.existingProblems > 0)
    summary += QCoreApplication::translate("ImportCommand", " after %1 of the set")
                   .arg(lines.existingProblems);
  if (imported.rowsLeftOut > 0)
    summary += QCoreApplication::translate("ImportCommand", ", %1 left out")
                   .arg(Count(static_cast<std::size_t>(imported.rowsLeftOut), "row"));
  summary += QCoreApplication::translate("ImportCommand", "; check: %1: %2, %3, %4")
                 .arg(Count(static_cast<std::size_t>(problems), "problem"),
                      Count(static_cast<std::size_t>(errors), "error"),
                      Count(static_cast<std::size_t>(warnings), "warning"),
                      Count(static_cast<std::size_t>(notes), "note"));
  PrintLine(out, summary);
  // Rows left out, or errors found by the check, make the exit 1. Warnings and notes alone leave
  // it at 0.
  return imported.rowsLeftOut > 0 || errors > 0 ? ExitReported : ExitClean;
}
