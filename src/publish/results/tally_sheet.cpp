/*
 * Lays out a ClassTally as rows of typed cells, then writes those rows either as CSV text or as an
 * xlsx workbook. TallyRows decides every cell's text and kind once, so both writers show the same
 * table. The CSV writer keeps only each cell's text, while TallyXlsx uses the kind to store
 * counts, rates and times as formatted numbers and everything else as strings. TallyXlsx hands
 * back the workbook's bytes instead of writing the target itself.
 */
#include "publish/results/tally_sheet.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "publish/output/table_export.h"

namespace {

SheetCell Heading(const QString& text) { return {text, 0, CellKind::Heading}; }
SheetCell Plain(const QString& text) { return {text, 0, CellKind::Text}; }
// The text and the number hold the same value, so a count reads the same in the CSV and in the
// workbook.
SheetCell Count(double n) { return {QString::number(n), n, CellKind::Number}; }

// Mark::None, and any value outside the enum, both fall through to the dash.
QString MarkText(Mark mark) {
  switch (mark) {
    case Mark::Right:
      return QStringLiteral("○");
    case Mark::Wrong:
      return QStringLiteral("×");
    case Mark::None:
      break;
  }
  return QStringLiteral("—");
}

// Roughly estimates how many character columns a text fills: each UTF-16 unit at or above U+1100
// counts as two, so "問12" measures 2 + 1 + 1 = 4.
double DisplayWidth(const QString& text) {
  double width = 0;
  for (const QChar c : text) width += c.unicode() >= 0x1100 ? 2.0 : 1.0;
  return width;
}

}  // namespace

// Row 0 is the title, row 1 the learners' header, then one row per learner, an empty row, and the
// problem table; TallyXlsx freezes panes below row 1 and right of column 2 on this layout. Full
// marks are the number of problems, one point each.
std::vector<SheetRow> TallyRows(const ClassTally& tally) {
  std::vector<SheetRow> rows;
  rows.push_back({Heading(QStringLiteral("題名")), Plain(tally.title)});
  SheetRow header{Heading(QStringLiteral("組")), Heading(QStringLiteral("番")),
                  Heading(QStringLiteral("名前")),
                  Heading(QStringLiteral("得点 (%1点満点)").arg(tally.problems.size())),
                  Heading(QStringLiteral("時間"))};
  for (const ProblemTally& problem : tally.problems)
    header.push_back(Heading(QStringLiteral("問%1").arg(problem.number)));
  rows.push_back(std::move(header));
  for (const LearnerRow& learner : tally.learners) {
    SheetRow row{Plain(learner.className),
                 Plain(learner.number),
                 Plain(learner.name),
                 Count(learner.score),
                 {DurationText(learner.seconds), std::round(learner.seconds), CellKind::Duration}};
    // Marks go under the 問 headings in order, so each learner's marks must follow the order of
    // tally.problems.
    for (const Mark mark : learner.marks) row.push_back(Plain(MarkText(mark)));
    rows.push_back(std::move(row));
  }
  rows.push_back({});
  rows.push_back({Heading(QStringLiteral("問題")), Heading(QStringLiteral("和文")),
                  Heading(QStringLiteral("正答率")), Heading(QStringLiteral("正答")),
                  Heading(QStringLiteral("解答")), Heading(QStringLiteral("最も多い誤答")),
                  Heading(QStringLiteral("その人数")), Heading(QStringLiteral("ヒント")),
                  Heading(QStringLiteral("ヒントを見た人")), Heading(QStringLiteral("要復習"))});
  for (const ProblemTally& problem : tally.problems) {
    const double rate = problem.Rate();
    SheetRow row{Count(problem.number),
                 Plain(problem.japanese),
                 {QStringLiteral("%1%").arg(std::lround(rate * 100)), rate, CellKind::Percent},
                 Count(problem.right),
                 Count(problem.answered)};
    // Two empty cells keep the columns after them under their headings; otherwise the front entry
    // is the one shown under 最も多い誤答.
    if (problem.wrongOrders.empty()) {
      row.push_back(Plain({}));
      row.push_back(Plain({}));
    } else {
      row.push_back(Plain(problem.wrongOrders.front().words));
      row.push_back(Count(problem.wrongOrders.front().count));
    }
    row.push_back(Count(problem.hints));
    row.push_back(Count(problem.hinted));
    row.push_back(Plain(problem.hard ? QStringLiteral("★") : QString()));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string TallyCsv(const std::vector<SheetRow>& rows) {
  // Starts with the UTF-8 byte-order mark and ends every row with CR LF; rows are not padded, so
  // the empty row is a bare line break.
  std::string out = "\xEF\xBB\xBF";
  for (const SheetRow& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += ',';
      AppendCsvCell(out, row[c].text);
    }
    out += "\r\n";
  }
  return out;
}

std::optional<QString> TallyXlsx(const std::vector<SheetRow>& rows, QByteArray& bytes) {
  // libxlsxwriter writes to a path: a private scratch file, read back so
  // that the workbook reaches its target through the one safe write.
  const QTemporaryDir scratch;
  // The scratch folder, with the partial workbook in it, is removed when `scratch` goes out of
  // scope, on every return.
  if (!scratch.isValid()) return scratch.errorString();
  const QString partialPath = scratch.filePath(QStringLiteral("tally.xlsx"));
  lxw_workbook* workbook = workbook_new(QFile::encodeName(partialPath).constData());
  if (workbook == nullptr) return QStringLiteral("cannot create the workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "集計");
  lxw_format* heading = workbook_add_format(workbook);
  format_set_bold(heading);
  // The text format "@" on both string formats makes a cell edited later stay text.
  format_set_num_format(heading, "@");
  lxw_format* text = workbook_add_format(workbook);
  format_set_num_format(text, "@");
  lxw_format* percent = workbook_add_format(workbook);
  format_set_num_format(percent, "0%");
  lxw_format* duration = workbook_add_format(workbook);
  // [m] lets minutes go past 59, and the value is a fraction of a day: 126 s is written at 304 as
  // 126 / 86400 days and shows as 2分06秒.
  format_set_num_format(duration, "[m]\"分\"ss\"秒\"");
  std::vector<double> widths;
  lxw_error refused = LXW_NO_ERROR;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const SheetCell& cell = rows[r][c];
      const auto row = static_cast<lxw_row_t>(r);
      const auto column = static_cast<lxw_col_t>(c);
      lxw_error error = LXW_NO_ERROR;
      switch (cell.kind) {
        case CellKind::Number:
          error = worksheet_write_number(sheet, row, column, cell.number, nullptr);
          break;
        case CellKind::Percent:
          error = worksheet_write_number(sheet, row, column, cell.number, percent);
          break;
        case CellKind::Duration:
          error = worksheet_write_number(sheet, row, column, cell.number / 86400, duration);
          break;
        case CellKind::Text:
        case CellKind::Heading:
          // A string cell is text whatever it starts with: "=..." is never run.
          if (!cell.text.isEmpty())
            error = worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(),
                                           cell.kind == CellKind::Heading ? heading : text);
          break;
      }
      // Only the first write error is kept; writing goes on so the workbook can still be closed
      // and its memory freed.
      if (refused == LXW_NO_ERROR) refused = error;
      // Each newly seen column starts at a width of 4.
      if (widths.size() <= c) widths.resize(c + 1, 4.0);
      // The title may run on over the empty cells beside it.
      if (r > 0) widths[c] = std::max(widths[c], DisplayWidth(cell.text) + 2.0);
    }
  }
  // Widths are capped at 60 so a long Japanese sentence does not make a column that runs off the
  // screen.
  for (std::size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         std::min(widths[c], 60.0), nullptr);
  // The learners' header stays in view.
  worksheet_freeze_panes(sheet, 2, 3);
  // The workbook is closed before any error is returned, which finishes and frees it; a write
  // error takes precedence over the close error.
  const lxw_error closed = workbook_close(workbook);
  if (refused != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(refused));
  if (closed != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(closed));
  QFile partial(partialPath);
  if (!partial.open(QIODevice::ReadOnly)) return partial.errorString();
  // `bytes` is assigned only on success; every failure path leaves it as the caller passed it.
  bytes = partial.readAll();
  return std::nullopt;
}
