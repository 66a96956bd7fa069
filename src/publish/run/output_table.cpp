/*
 * Holds the one table of outputs that both the command line and the window read. Each row pairs a
 * command name and its file extensions with function pointers for option parsing, finding
 * filtering, plan shaping, size refusal and writing, along with the window's dialog texts.
 * OutputTypes builds the rows once, on the first call, and returns a reference that lives for the
 * whole run. OutputTypeOf picks a row from that table by kind, and DefaultOutputPath derives the
 * file written without -o from a row's first extension. The adapters in the anonymous namespace
 * fit per-output helpers to the row's shared pointer signatures.
 */
#include "publish/run/output_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "publish/output/output_writers.h"
#include "publish/output/page_command_options.h"
#include "publish/output/scorm_package.h"
#include "publish/output/table_output.h"
#include "publish/output/worksheet_command_options.h"
#include "publish/output/worksheet_plan.h"
#include "publish/run/results_output.h"
#include "publish/worksheet/worksheet_output.h"

namespace {

// The details text for every row that hands a set out (page, worksheet, qti, moodle, scorm).
// QT_TRANSLATE_NOOP only marks the string for translation under the CommandHelp context, so the
// array holds the plain text.
const char kOutputDetails[] = QT_TRANSLATE_NOOP(
    "CommandHelp",
    "Reads and checks FILE (never writes it), then writes the output. Every problem\n"
    "left out is named on standard error with the reason, as check names its findings:\n"
    "  FILE:PROBLEM: SEVERITY: [RULE] message\n"
    "and so is a problem written that gives its answer away. The old output stays\n"
    "until the new one is whole. An output is never written over FILE, through a\n"
    "symbolic link, or onto anything but a regular file. With --problems only the\n"
    "problems listed are taken; a printed sheet numbers them from (1) and notes the\n"
    "set's number of each where it differs.\n");

// The table row alone uses this text, because that row differs from the others: it has two
// extensions, keeps every finding and counts rows.
const char kTableDetails[] = QT_TRANSLATE_NOOP(
    "CommandHelp",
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
    "the set.\n");

// A row has one shaping pointer type, which takes the whole OutputOptions, while the page helper
// takes only its own part. This adapter passes options.page on. Both the page and scorm rows use
// it, so both apply the same page options to their plan.
void ShapePage(OutputPlan& plan, const OutputOptions& options) {
  UsePageOptions(plan, options.page);
}

// Fits WriteScormOutput, which takes the page options rather than the whole OutputOptions, to the
// row's write signature. The scorm row reuses the page's option list and ParsePageOptions, so
// options.page holds what that parser read.
bool WriteScormPackage(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                       QIODevice& device, QString& error) {
  return WriteScormOutput(plan, options.page, set, device, error);
}

// Passes only options.worksheet to the worksheet helper. The worksheet row is the only row here
// with needsGui set.
void ShapeWorksheet(OutputPlan& plan, const OutputOptions& options) {
  UseWorksheetOptions(plan, options.worksheet);
}

}  // namespace

const std::vector<OutputType>& OutputTypes() {
  // A function-local static, so it is built once, on the first call, and initialization is
  // thread-safe; references from here and from OutputTypeOf stay valid for the run. Rows are
  // positional aggregates in OutputType's field order. The first five rows stop at accessibleName
  // and take the defaults after it: beside the set, -o named FILE, --problems taken, no files
  // after the set. The table and results rows spell every field out.
  static const std::vector<OutputType> table{
      {OutputKind::Page,
       "page",
       {".html"},
       "the page",
       QT_TRANSLATE_NOOP("CommandHelp", "write the set's practice page for a browser"),
       kOutputDetails,
       "FILE",
       PageCommandOptions(),
       ParsePageOptions,
       false,
       PlanReads,
       true,
       ShapePage,
       nullptr,
       WritePageOutput,
       "problem",
       true,
       WindowOffer::SaveFile,
       WindowOptions::Page,
       u"練習ページ (*.html)",
       u"練習ページを書き出す",
       u"練習ページ (&P)",
       u"練習ページを書き出す"},
      {OutputKind::Worksheet,
       "worksheet",
       {".pdf"},
       "the worksheet",
       QT_TRANSLATE_NOOP("CommandHelp",
                         "write the printed worksheet, with its answer key on --key"),
       kOutputDetails,
       "FILE",
       WorksheetCommandOptions(),
       ParseWorksheetOptions,
       true,
       PlanReads,
       true,
       ShapeWorksheet,
       nullptr,
       WriteWorksheetOutput,
       "problem",
       true,
       WindowOffer::PrintPreview,
       WindowOptions::Worksheet,
       u"ワークシート (*.pdf)",
       u"ワークシートの保存",
       u"ワークシート (&W)",
       u"ワークシートの印刷プレビュー"},
      {OutputKind::Qti,
       "qti",
       {".zip"},
       "the package",
       QT_TRANSLATE_NOOP("CommandHelp", "export the set as a QTI 3.0 package"),
       kOutputDetails,
       "FILE",
       {},
       nullptr,
       false,
       PlanReads,
       true,
       nullptr,
       nullptr,
       WriteQtiOutput,
       "problem",
       true,
       WindowOffer::SaveFile,
       WindowOptions::None,
       u"QTI パッケージ (*.zip)",
       u"QTI 3.0 パッケージに書き出す",
       u"QTI (&Q)",
       u"QTI 3.0 パッケージに書き出す"},
      {OutputKind::Moodle,
       "moodle",
       {".xml"},
       "the questions",
       QT_TRANSLATE_NOOP("CommandHelp", "export the set as Moodle XML questions"),
       kOutputDetails,
       "FILE",
       {},
       nullptr,
       false,
       PlanReads,
       true,
       nullptr,
       nullptr,
       WriteMoodleOutput,
       "problem",
       true,
       WindowOffer::SaveFile,
       WindowOptions::None,
       u"Moodle XML (*.xml)",
       u"Moodle XML に書き出す",
       u"Moodle (&M)",
       u"Moodle XML に書き出す"},
      {OutputKind::Scorm,
       "scorm",
       {".zip"},
       "the package",
       QT_TRANSLATE_NOOP("CommandHelp",
                         "write the practice page as a SCORM 1.2 package for an LMS"),
       kOutputDetails,
       "FILE",
       PageCommandOptions(),
       ParsePageOptions,
       false,
       PlanReads,
       true,
       ShapePage,
       nullptr,
       WriteScormPackage,
       "problem",
       true,
       WindowOffer::SaveFile,
       WindowOptions::Page,
       u"SCORM パッケージ (*.zip)",
       u"SCORM 1.2 パッケージに書き出す",
       u"SCORM (&S)",
       u"SCORM 1.2 パッケージに書き出す"},
      // The table shows every problem with its status and rules, so its
      // load keeps every finding; it is made for the command line.
      {OutputKind::Table,
       "table",
       {".csv", ".xlsx"},
       "the table",
       QT_TRANSLATE_NOOP("CommandHelp",
                         "write the set as a table for a spreadsheet (.csv or .xlsx)"),
       kTableDetails,
       "FILE",
       {},
       nullptr,
       false,
       nullptr,
       false,
       nullptr,
       TableTooLarge,
       WriteTableOutput,
       "row",
       false,
       WindowOffer::None,
       WindowOptions::None,
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       true,
       "FILE",
       nullptr,
       true,
       nullptr,
       nullptr,
       false,
       true},
      // A class's tally of the page's results; the window has its own
      // 結果を集計, which shows the tally before it is saved.
      {OutputKind::Results,
       "results",
       {".csv", ".xlsx"},
       "-o TALLY",
       "tally a class's results files and codes into one table (.csv or .xlsx)",
       kResultsDetails,
       "SET FILE...",
       {},
       nullptr,
       false,
       TallyReads,
       false,
       nullptr,
       TallyTooLarge,
       WriteTallyOutput,
       "learner",
       false,
       WindowOffer::None,
       WindowOptions::None,
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       false,
       "TALLY",
       "the table to write, .csv or .xlsx",
       false,
       "results FILE",
       ReadClassResults,
       true,
       true},
  };
  return table;
}

// Precondition: kind has a row in the table. Each kind appears exactly once in the table as shown,
// and the first match is returned by reference into the static table.
const OutputType& OutputTypeOf(OutputKind kind) {
  const std::vector<OutputType>& table = OutputTypes();
  return *std::find_if(table.begin(), table.end(),
                       [kind](const OutputType& type) { return type.kind == kind; });
}

// Keeps the set's folder and replaces only its last suffix with the row's first extension, which
// carries its dot. For example, the table row turns lessons/unit.1.txt into lessons/unit.1.csv,
// because completeBaseName drops only the final suffix.
QString DefaultOutputPath(const QString& input, const OutputType& type) {
  const QFileInfo info(input);
  return QDir(info.path())
      .filePath(info.completeBaseName() + QLatin1String(type.extensions.front()));
}
