/*
 * Carries out the results command. RunResults checks the arguments and refuses any tally path that
 * coincides with the set or with a results file. It then loads the set and hashes it, tallies
 * every results file against the set, writes the tally as CSV or XLSX through WriteOutputFile, and
 * prints the number of learners and problems. Notices about files or attempts that were left out
 * go to standard error and make the exit 1. If no learner's results were read, nothing is written
 * and the exit is 2.
 */
#include "publish_app/cli/results_command.h"

#include <QFileInfo>

#include "publish/check/checked_file.h"
#include "publish/common/output_file.h"
#include "publish/results/class_tally.h"
#include "publish/results/tally_sheet.h"
#include "publish_app/cli/exit_status.h"
#include "publish_app/cli/terminal_text.h"

// Unlike ImportDetails, this text is a plain English array, not marked for translation.
const char kResultsDetails[] =
    "Tallies a class's results of the practice page made from SET. Each FILE is a\n"
    "results file the page saved (結果を保存, .json), a text file holding results\n"
    "codes (結果コード, QV1-...) pasted among any other text, or a folder, whose\n"
    ".json and .txt files are read. A file over 4 MB is not read. Results of\n"
    "another set (its SHA-256 differs from SET's), a damaged code (its checksum\n"
    "fails) and a file of a newer format version are left out, each with a line on\n"
    "standard error that names the file. Of several attempts by one learner (the\n"
    "same 組, 番 and 名前) the latest saved is kept, and each older one is named.\n"
    "TALLY (.csv or .xlsx) holds the title row, then one row per learner, sorted by\n"
    "組 and 番 (by number where they are numbers): 組, 番, 名前, the score (problems\n"
    "right at the first check), the time, and per problem ○ (right at the first\n"
    "check), × (wrong) or — (not answered). Then one row per problem in the set's\n"
    "order: its Japanese sentence, 正答率 (the rate right at the first check), the\n"
    "numbers right and answering, the most common wrong order as its words with how\n"
    "many built it, the hints used and by how many learners, and ★ where fewer\n"
    "than half were right, or the class's lowest rate. Only problems someone\n"
    "answered get a column. The .csv is UTF-8 with a byte-order mark, as Excel\n"
    "opens it; a cell that begins with = + - @, a tab, a CR or an apostrophe gets\n"
    "an apostrophe first. In the .xlsx every text is a text cell, never a formula.\n";

int RunResults(const Invocation& invocation) {
  QTextStream& out = invocation.out;
  QTextStream& err = invocation.err;
  // fail prints the prefixed message and exits 2, without the --help hint that the two argument
  // errors below add.
  const auto fail = [&](const QString& message) {
    PrintLine(err, QStringLiteral("quorvel-publish results: ") + message);
    return ExitNothingDone;
  };
  QStringList files = invocation.parser.positionalArguments();
  // The first positional argument is the set; the ones after it are results files or folders.
  const QString setPath = files.takeFirst();
  const QString tallyPath = invocation.parser.value(QStringLiteral("output"));
  if (files.isEmpty()) {
    PrintLine(err, QStringLiteral("quorvel-publish results: no results FILE given"));
    PrintLine(err, QStringLiteral("Try 'quorvel-publish results --help'."));
    return ExitNothingDone;
  }
  // The suffix is compared in lower case, so "tally.XLSX" writes an .xlsx. An empty -o value is
  // refused as well.
  const QString suffix = QFileInfo(tallyPath).suffix().toLower();
  if (tallyPath.isEmpty() || (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx"))) {
    PrintLine(err, QStringLiteral("quorvel-publish results: -o TALLY must end in .csv or .xlsx"));
    PrintLine(err, QStringLiteral("Try 'quorvel-publish results --help'."));
    return ExitNothingDone;
  }
  // The tally path is compared with the set and then with each results file. The first refusal
  // stops the run before anything is read.
  if (const std::optional<QString> refusal = OutputRefusal(setPath, tallyPath))
    return fail(*refusal);
  // A results file is never replaced by the tally either.
  for (const QString& file : files)
    if (const std::optional<QString> refusal = OutputRefusal(file, tallyPath))
      return fail(*refusal);
  // The set must both load and hash. If loading failed, its failure message is shown; otherwise
  // the hash's error is shown.
  const std::unique_ptr<CheckedFile> set = LoadCheckedFile(setPath);
  QString error;
  const std::optional<QString> hash = SetFileHash(setPath, error);
  if (!set->Loaded() || !hash)
    return fail(
        QStringLiteral("%1: cannot read: %2").arg(setPath, set->Loaded() ? error : set->failure));
  // The folders are expanded by ReadResultsPaths, and each result is judged against the set's
  // hash.
  const ClassTally tally = TallyClass(*set->set, *hash, ReadResultsPaths(files));
  for (const ResultsNotice& notice : tally.notices) PrintLine(err, NoticeEnglish(notice));
  // Only notices and no learners means there is nothing to tally, so the exit is 2 and no file is
  // written.
  if (tally.learners.empty())
    return fail(QStringLiteral("no results of %1 read; nothing was written").arg(setPath));
  const std::vector<SheetRow> rows = TallyRows(tally);
  // The writer builds the whole file in memory first. A TallyXlsx message becomes the write error,
  // and a short device write also counts as failure.
  const std::optional<QString> failure =
      WriteOutputFile(setPath, tallyPath, [&](QIODevice& device, QString& writeError) {
        QByteArray bytes;
        if (suffix == QLatin1String("csv")) {
          bytes = QByteArray::fromStdString(TallyCsv(rows));
        } else if (const std::optional<QString> made = TallyXlsx(rows, bytes)) {
          writeError = *made;
          return false;
        }
        return device.write(bytes) == bytes.size();
      });
  if (failure) return fail(*failure);
  PrintLine(out,
            QStringLiteral("%1: %2, %3")
                .arg(tallyPath, CountOf(static_cast<long long>(tally.learners.size()), "learner"),
                     CountOf(static_cast<long long>(tally.problems.size()), "problem")));
  // Any notice, such as a file left out or an older attempt named, makes the exit 1 even though
  // the tally was written.
  return tally.notices.empty() ? ExitClean : ExitReported;
}
