/*
 * Implements "import TABLE -o SET.qvl". It parses and checks the options, seeds the shuffle, reads
 * the table bytes, and imports the rows into problems, printing each row finding on standard
 * error. It writes nothing if the import was refused, or if rows were left out without
 * --keep-going, or if no problem came out. Otherwise it builds the set's lines (new, forced or
 * appended), writes them, then loads the written file back and runs the set check on it. It prints
 * a summary line, and the exit status is 0 clean, 1 when rows were left out or the check found
 * errors, and 2 when nothing was written.
 */
#include "publish_app/import_command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include "choices/random_source.h"
#include "platform/exceptions.h"
#include "publish/import_set.h"
#include "publish/problem_set.h"
#include "publish/same_file.h"
#include "publish/set_check.h"
#include "publish/table_import.h"

namespace {

const char kUsage[] = "Usage: quorvel-publish import TABLE -o SET.qvl [OPTIONS]";

const char kDescription[] =
    "Makes a problem file from a table of sentences: CSV as a spreadsheet saves it\n"
    "(comma or tab, UTF-8 or Shift_JIS), one problem per row. A header row may name\n"
    "the columns 和文, 英文 and the optional 区切り, 文頭, 文末, 不要語; without one,\n"
    "the first two columns are the Japanese and the English sentence. Mark the\n"
    "English with \" / \" between phrases (\"|\" after the sentence end), or leave it\n"
    "unmarked to cut it into words. TABLE \"-\" reads standard input.\n"
    "\n"
    "Exit status: 0 written and checked clean; 1 written, but rows were left out or\n"
    "the check found errors (see standard error); 2 nothing written.";

// English plural by count: "1 problem", "2 problems", "0 rows".
QString Count(std::size_t count, const char* word) {
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(word)).arg(count == 1 ? "" : "s");
}

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int RunImportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  // With this mode a single-dash word such as "-seed" is read as the long option, not as letters
  // grouped together.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("the problem file to write"),
                                  QStringLiteral("SET"));
  const QCommandLineOption encoding(QStringLiteral("encoding"),
                                    QStringLiteral("read the table as utf-8 or shift_jis"),
                                    QStringLiteral("NAME"));
  const QCommandLineOption noStart(
      QStringLiteral("no-start"),
      QStringLiteral("no sentence start: the first phrase, in lower case, is a choice"));
  const QCommandLineOption seed(QStringLiteral("seed"),
                                QStringLiteral("shuffle the choices the same way every time"),
                                QStringLiteral("N"));
  const QCommandLineOption keepOrder(
      QStringLiteral("keep-order"),
      QStringLiteral("take every field and the choice order as the table holds them"));
  const QCommandLineOption keepGoing(
      QStringLiteral("keep-going"),
      QStringLiteral("leave rows with errors out and write the rest"));
  const QCommandLineOption force(QStringLiteral("force"),
                                 QStringLiteral("replace an existing problem file"));
  const QCommandLineOption append(
      QStringLiteral("append"), QStringLiteral("add the problems after those of an existing file"));
  const QCommandLineOption title(
      QStringLiteral("title"), QStringLiteral("the title of a new set (default: the table's name)"),
      QStringLiteral("TEXT"));
  parser.addOptions({output, encoding, noStart, seed, keepOrder, keepGoing, force, append, title});
  // Qt adds -h and --help (and its own version switches) and returns the option objects used for
  // isSet below.
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("TABLE"), QStringLiteral("the table to read"));

  const auto usageError = [&](const QString& message) {
    err << "quorvel-publish import: " << message << '\n' << kUsage << '\n';
    return 2;
  };
  // The parser takes the first element as the program name, so one is put in front of the
  // arguments.
  if (!parser.parse(QStringList{QStringLiteral("quorvel-publish import")} + arguments))
    return usageError(parser.errorText());
  if (parser.isSet(help)) {
    // Qt's usage line names the program by its path; ours names the command.
    const QString text = parser.helpText();
    // Qt's help starts with its own usage line; everything from the first line break on is kept
    // after kUsage.
    out << kUsage << text.mid(text.indexOf(QLatin1Char('\n')));
    return 0;
  }
  if (parser.isSet(version)) {
    out << "quorvel-publish " << QCoreApplication::applicationVersion() << '\n';
    return 0;
  }
  const QStringList tables = parser.positionalArguments();
  if (tables.size() != 1) return usageError(QStringLiteral("give exactly one table"));
  if (!parser.isSet(output))
    return usageError(QStringLiteral("no problem file given (-o SET.qvl)"));
  // Forcing a replacement and appending to the existing file cannot both apply, so the pair is
  // refused before any reading.
  if (parser.isSet(force) && parser.isSet(append))
    return usageError(QStringLiteral("--force and --append exclude each other"));
  std::optional<TableEncoding> forced;
  if (parser.isSet(encoding)) {
    // An unknown name gives an empty optional and is refused. When --encoding is not given, forced
    // stays empty and CsvTable::Read gets no forced encoding.
    forced = TableEncodingNamed(parser.value(encoding));
    if (!forced)
      return usageError(
          QStringLiteral("unknown encoding %1 (utf-8 or shift_jis)").arg(parser.value(encoding)));
  }
  ProgramRandom random;
  if (parser.isSet(seed)) {
    bool ok = false;
    // toUInt fails on a sign, letters or a value beyond uint's range, so any of these is refused.
    const uint value = parser.value(seed).toUInt(&ok);
    if (!ok)
      return usageError(QStringLiteral("--seed takes a number, not %1").arg(parser.value(seed)));
    // A fixed seed repeats the same choice order on every run; without one, the clock makes each
    // run differ.
    random.Seed(value);
  } else {
    random.SeedFromClock();
  }
  const QString table = tables.front();
  const QString setPath = parser.value(output);
  // "-" is standard input and has no file to compare; any other table is refused if the set path
  // names the same file.
  if (table != QLatin1String("-") && SameFile(table, setPath))
    return usageError(QStringLiteral("the problem file would be the table itself"));

  TableBytes bytes = ReadTableFile(table);
  if (!bytes.failure.isEmpty()) {
    err << "quorvel-publish import: " << table << ": cannot read: " << bytes.failure << '\n';
    return 2;
  }
  const CsvTable rows = CsvTable::Read(std::move(bytes.bytes), forced);
  ImportOptions options;
  options.noStart = parser.isSet(noStart);
  options.keepOrder = parser.isSet(keepOrder);
  const TableImport imported = ImportTable(rows, options, random);
  // Findings are printed before any refusal below, so a refused import still shows its reasons.
  for (const ImportFinding& finding : imported.findings)
    err << table << ':' << finding.row << ": " << Latin1(SeverityName(finding.severity)) << ": ["
        << Latin1(finding.rule) << "] " << finding.message << '\n';
  if (imported.refused) return 2;
  // Without --keep-going, even one row left out stops the write, so the set never silently lacks
  // rows.
  if (imported.rowsLeftOut > 0 && !parser.isSet(keepGoing)) {
    err << "quorvel-publish import: " << imported.rowsLeftOut
        << (imported.rowsLeftOut == 1 ? " row has" : " rows have")
        << " errors; nothing was written (--keep-going leaves them out)\n";
    return 2;
  }
  if (imported.problems.empty()) {
    err << "quorvel-publish import: " << table
        << ": no problem in the table; nothing was written\n";
    return 2;
  }

  ImportTarget target;
  target.path = setPath;
  target.title = parser.isSet(title) ? parser.value(title) : DefaultTitle(table, setPath);
  target.force = parser.isSet(force);
  target.append = parser.isSet(append);
  // A failure in building the lines, reported in lines.failure, stops before anything touches the
  // set file.
  const SetLines lines = ImportedSetLines(imported.problems, target);
  if (!lines.failure.isEmpty()) {
    err << "quorvel-publish import: " << lines.failure << '\n';
    return 2;
  }
  // WriteSet gives a failure message, or no value once the file is written.
  if (const std::optional<QString> failure = WriteSet(lines.lines, setPath)) {
    err << "quorvel-publish import: " << failure.value() << '\n';
    return 2;
  }

  // The set as written, checked as `check` checks it.
  std::int32_t errors = 0, warnings = 0, notes = 0;
  std::int32_t problems = 0;
  try {
    // The file is read back from disk, not taken from the imported problems, so the check sees the
    // set exactly as written. A read failure is status 2 even though the file exists.
    const ProblemSet written = LoadProblemSet(QFile::encodeName(setPath).toStdString());
    const SetCheck check = CheckSet(written);
    problems = static_cast<std::int32_t>(written.problems.size());
    for (const Finding& finding : check.findings) {
      err << setPath << ':' << finding.problem << ": " << Latin1(SeverityName(finding.severity))
          << ": [" << Latin1(finding.rule) << "] " << finding.message << '\n';
    }
    errors = check.Count(Severity::Error);
    warnings = check.Count(Severity::Warning);
    notes = check.Count(Severity::Note);
  } catch (const Exception& error) {
    err << "quorvel-publish import: " << setPath << ": cannot read back: " << error.Message()
        << '\n';
    return 2;
  }
  // Standard error is flushed first, so the findings come before the summary when both streams go
  // to one terminal.
  err.flush();
  out << setPath << ": " << Count(imported.problems.size(), "problem") << " imported";
  // With --append, existingProblems counts the problems the set already held before this import.
  if (lines.existingProblems > 0) out << " after " << lines.existingProblems << " of the set";
  if (imported.rowsLeftOut > 0)
    out << ", " << Count(static_cast<std::size_t>(imported.rowsLeftOut), "row") << " left out";
  out << "; check: " << Count(static_cast<std::size_t>(problems), "problem") << ": "
      << Count(static_cast<std::size_t>(errors), "error") << ", "
      << Count(static_cast<std::size_t>(warnings), "warning") << ", "
      << Count(static_cast<std::size_t>(notes), "note") << '\n';
  // Warnings and notes leave the status at 0; only rows left out or check errors raise it to 1.
  return imported.rowsLeftOut > 0 || errors > 0 ? 1 : 0;
}

int RunImport(const QStringList& arguments) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  return RunImportCommand(arguments, out, err);
}
