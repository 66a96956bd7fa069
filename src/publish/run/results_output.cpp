/*
 * Supplies the results row's hooks: its help text, a finding filter, the reader for the files
 * given after the set, the size check and the writer. ReadClassResults stores a shared ClassTally
 * in plan.tally after the set is read and planned. TallyTooLarge and WriteTallyOutput both
 * dereference that tally, so they need the reader to have succeeded first. Both turn the tally
 * into sheet rows with TallyRows, and the extension without its dot, "csv" or otherwise, chooses
 * the format.
 */
#include "publish/run/results_output.h"

#include <algorithm>

#include "publish/results/class_tally.h"
#include "publish/results/results_file.h"
#include "publish/results/tally_sheet.h"

// Declared extern in the header so that the results row in the output table can point at it as its
// details.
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

namespace {

// One sheet of a workbook.
constexpr std::size_t kSheetRows = 1048576;
// The rows and columns one worksheet of a workbook holds. Only an .xlsx tally is measured against
// them.
constexpr std::size_t kSheetColumns = 16384;

}  // namespace

// Returning false for every finding keeps none in the load, because the tally reads results files,
// not the check's findings.
bool TallyReads(const CheckedProblem&, const Finding&) { return false; }

// Reads the set file's hash first, so the tally can tell this set's results from another set's. If
// the hash cannot be read, the error is returned and plan.tally stays unset. Otherwise every path
// in options.extraFiles is read and tallied, and std::nullopt says the set could be used.
std::optional<QString> ReadClassResults(OutputPlan& plan, const QString& input,
                                        const ProblemSet& set, const OutputOptions& options) {
  QString error;
  const std::optional<QString> hash = SetFileHash(input, error);
  if (!hash) return error;
  plan.tally = std::make_shared<const ClassTally>(
      TallyClass(set, *hash, ReadResultsPaths(options.extraFiles)));
  return std::nullopt;
}

std::optional<QString> TallyTooLarge(const OutputPlan& plan, const OutputOptions& options,
                                     const ProblemSet&) {
  // A CSV has no sheet limits, so only a workbook is measured, and this runs before any file is
  // made.
  if (options.extension != QLatin1String("xlsx")) return std::nullopt;
  const std::vector<SheetRow> rows = TallyRows(*plan.tally);
  std::size_t columns = 0;
  // Rows can differ in length, so the widest row sets the column count. A tally is refused with
  // one row more than 1,048,576 or one column more than 16,384.
  for (const SheetRow& row : rows) columns = std::max(columns, row.size());
  if (rows.size() <= kSheetRows && columns <= kSheetColumns) return std::nullopt;
  return QStringLiteral(
             "a tally of %1 rows and %2 columns is more than one sheet holds; "
             "the .csv holds it whole")
      .arg(rows.size())
      .arg(columns);
}

bool WriteTallyOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet&,
                      QIODevice& device, QString& error) {
  // The rows are built again from plan.tally here, so whichever format is chosen gets the same
  // rows.
  const std::vector<SheetRow> rows = TallyRows(*plan.tally);
  QByteArray bytes;
  if (options.extension == QLatin1String("csv")) {
    bytes = QByteArray::fromStdString(TallyCsv(rows));
  } else if (const std::optional<QString> made = TallyXlsx(rows, bytes)) {
    error = *made;
    return false;
  }
  // Succeeds only when every byte was written. A short write returns false and leaves error as it
  // was.
  return device.write(bytes) == bytes.size();
}
