/*
 * Turns a checked set into a table of text rows and writes it as CSV text or as xlsx workbook
 * bytes. TableOfSet builds one row per problem from the problem and the CheckedProblem at the same
 * index, so check.problems must line up with set.problems. CsvText writes UTF-8 with a byte-order
 * mark, CR LF line ends and quoted, formula-guarded cells. XlsxLimitFailure reports the first row
 * count or cell length a sheet cannot hold, and XlsxBytes has libxlsxwriter write a scratch file
 * whose bytes it reads back.
 */
#include "publish/table_export.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp932.h"
#include "publish/formula_guard.h"
#include "publish/status_text.h"

namespace {

QString Text(std::string_view bytes) { return cp932::Decode(bytes); }

// The rule names of the problem's findings, each once, in the order they first appear, separated
// by blanks.
QString Rules(const SetCheck& check, std::size_t index) {
  QStringList rules;
  for (const Finding& finding : check.FindingsOf(index)) {
    const QString rule =
        QString::fromLatin1(finding.rule.data(), static_cast<qsizetype>(finding.rule.size()));
    if (!rules.contains(rule)) rules.append(rule);
  }
  return rules.join(QLatin1Char(' '));
}

// A column as a spreadsheet names it: A to Z, then AA.
QString ColumnLetters(qsizetype column) {
  QString letters;
  for (qsizetype n = column + 1; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
  return letters;
}

// Column widths in characters: a full-width character takes two.
double DisplayWidth(const QString& text) {
  double width = 0;
  // Each UTF-16 code unit from U+1100 up counts as two columns and every lower one as one, so each
  // half of a surrogate pair counts as two.
  for (const QChar c : text) width += c.unicode() >= 0x1100 ? 2.0 : 1.0;
  return width;
}

}  // namespace

void AppendCsvCell(std::string& out, const QString& cell) {
  QByteArray bytes = cell.toUtf8();
  // Read as text by a spreadsheet, never as a formula.
  if (formula_guard::NeedsGuard(std::string_view(bytes.constData(), bytes.size())))
    bytes.prepend('\'');
  // A cell is quoted when it holds a comma, quote, CR, LF or tab, and inside the quotes each quote
  // is doubled: a"b becomes "a""b".
  const bool quote = bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
                     bytes.contains('\r') || bytes.contains('\t');
  if (!quote) {
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return;
  }
  out += '"';
  for (const char c : bytes) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Joins the trimmed sentence start, the choices of the first answer order and the sentence end
// with " / ", adding a bar after a non-empty sentence end. Start "I", choices "like" and "cats",
// end "." give "I / like / cats / .|". A problem without an answer gives an empty cell.
QString AnswerMarking(const CheckedProblem& checked) {
  if (checked.answer.None()) return {};
  const Problem& p = *checked.problem;
  QStringList pieces;
  if (!Text(p.sentenceStart()).trimmed().isEmpty())
    pieces.append(Text(p.sentenceStart()).trimmed());
  for (const std::int32_t slot : checked.answer.orders.front())
    pieces.append(Text(p.choice(static_cast<std::size_t>(slot))).trimmed());
  QString marking = pieces.join(QStringLiteral(" / "));
  const QString end = Text(p.sentenceEnd()).trimmed();
  if (!end.isEmpty()) marking += QStringLiteral(" / ") + end + QLatin1Char('|');
  return marking;
}

// The filled choices that the first answer order leaves out, trimmed and joined with " / "; empty
// when every filled choice is used or there is no answer.
QString ExtraWords(const CheckedProblem& checked) {
  if (checked.answer.None()) return {};
  const Problem& p = *checked.problem;
  const auto& order = checked.answer.orders.front();
  QStringList extra;
  for (const std::int8_t slot : checked.answer.filled)
    if (std::find(order.begin(), order.end(), slot) == order.end())
      extra.append(Text(p.choice(static_cast<std::size_t>(slot))).trimmed());
  return extra.join(QStringLiteral(" / "));
}

namespace {

// Whether the answer starts with a choice rather than the sentence start,
// which the import makes in lower case: a lower-case start, as the
// editor's 文頭も小文字 makes it.
bool LowerStart(const CheckedProblem& checked) {
  const Problem& p = *checked.problem;
  if (checked.answer.None() || !Text(p.sentenceStart()).trimmed().isEmpty()) return false;
  const QString first =
      Text(p.choice(static_cast<std::size_t>(checked.answer.orders.front()[0]))).trimmed();
  const bool pronounI = first == u"I" || first.startsWith(QLatin1String("I ")) ||
                        first.startsWith(QLatin1String("I'"));
  return !first.isEmpty() && (!(first[0] >= u'A' && first[0] <= u'Z') || pronounI);
}

}  // namespace

SetTable TableOfSet(const ProblemSet& set, const SetCheck& check) {
  SetTable table;
  table.title = Text(set.title);
  table.header = {QStringLiteral("番号"),   QStringLiteral("和文"),      QStringLiteral("英文"),
                  QStringLiteral("区切り"), QStringLiteral("文頭"),      QStringLiteral("文末"),
                  QStringLiteral("不要語"), QStringLiteral("文頭小文字")};
  for (int k = 1; k <= ChoiceCount; ++k) table.header.append(QStringLiteral("選択肢%1").arg(k));
  table.header.append({QStringLiteral("判定"), QStringLiteral("規則")});
  table.rows.reserve(set.problems.size());
  for (std::size_t i = 0; i < set.problems.size(); ++i) {
    const Problem& p = set.problems[i];
    // The cells follow the header's order: number, both sentences, marking, start, end, extra
    // words and lower-start mark, then one cell per choice, then the status and the rules.
    QStringList row{QString::number(p.number),
                    Text(p.japanese()),
                    Text(p.english()),
                    AnswerMarking(check.problems[i]),
                    Text(p.sentenceStart()),
                    Text(p.sentenceEnd()),
                    ExtraWords(check.problems[i]),
                    LowerStart(check.problems[i]) ? LowerStartMark() : QString()};
    for (const std::string_view choice : p.choices()) row.append(Text(choice));
    row.append({StatusText(check.WorstOf(i)), Rules(check, i)});
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::string CsvText(const SetTable& table) {
  // A UTF-8 byte-order mark, so that spreadsheets read the text as UTF-8.
  std::string out = "\xEF\xBB\xBF";
  const auto appendRow = [&](const QStringList& row) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) out += ',';
      AppendCsvCell(out, row[c]);
    }
    out += "\r\n";
  };
  // The title label and the title fill the first line, then the header, then one line per problem.
  appendRow({TitleCell(), table.title});
  appendRow(table.header);
  for (const QStringList& row : table.rows) appendRow(row);
  return out;
}

std::optional<QString> XlsxLimitFailure(const SetTable& table) {
  // The title row and the header come before the problems.
  constexpr std::size_t headRows = 2;
  // The two head rows count against the sheet, so it fits at most kSheetRows − 2 problems.
  if (table.rows.size() + headRows > kSheetRows)
    return QStringLiteral(
               "%1 problems need %2 rows with the title and the header, but a sheet holds %3; "
               "a .csv table holds them all")
        .arg(table.rows.size())
        .arg(table.rows.size() + headRows)
        .arg(kSheetRows);
  if (table.title.size() > kCellCharacters)
    return QStringLiteral(
               "the title holds %1 characters, but a cell of a sheet holds %2; a .csv table "
               "holds it whole")
        .arg(table.title.size())
        .arg(kCellCharacters);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const QStringList& row = table.rows[r];
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (row[c].size() <= kCellCharacters) continue;
      // A cell past the header's columns gets an empty column label.
      const QString column = c < table.header.size() ? table.header[c] : QString();
      return QStringLiteral(
                 "row %1, column %2 (%3) holds %4 characters, but a cell of a sheet "
                 "holds %5; a .csv table holds it whole")
          .arg(r + headRows + 1)
          .arg(ColumnLetters(c))
          .arg(column)
          .arg(row[c].size())
          .arg(kCellCharacters);
    }
  }
  return std::nullopt;
}

std::optional<QString> XlsxBytes(const SetTable& table, const QString& sheetName,
                                 QByteArray& bytes) {
  // libxlsxwriter writes to a path: a file in a private scratch folder,
  // read back so that the workbook reaches its target through the one safe
  // output write like every other output.
  const QTemporaryDir scratch;
  // The scratch folder and the file in it are removed when scratch goes out of scope, after the
  // bytes have been read.
  if (!scratch.isValid()) return scratch.errorString();
  const QString partialPath = scratch.filePath(QStringLiteral("table.xlsx"));
  const QByteArray partialName = QFile::encodeName(partialPath);
  lxw_workbook* workbook = workbook_new(partialName.constData());
  if (workbook == nullptr) return QStringLiteral("cannot create the workbook");
  // A sheet name holds at most 31 characters and none of []:*?/\ .
  QString name = sheetName;
  // Each forbidden character becomes an underscore before the name is trimmed and cut to 31
  // characters; a name left empty becomes Sheet1.
  for (const QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) name.replace(bad, u'_');
  name = name.trimmed().left(31);
  if (name.isEmpty()) name = QStringLiteral("Sheet1");
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.toUtf8().constData());
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* text = workbook_add_format(workbook);
  format_set_num_format(text, "@");
  // Each header column starts 4 characters wide and only grows.
  std::vector<double> widths(static_cast<std::size_t>(table.header.size()), 4.0);
  // The title row and the header come first; the problems' numbers are numbers.
  constexpr lxw_row_t firstProblem = 2;
  // The first cell the writer refused: a workbook without it is no whole table.
  lxw_error refused = LXW_NO_ERROR;
  const auto put = [&](lxw_row_t row, const QStringList& cells, lxw_format* format) {
    for (qsizetype c = 0; c < cells.size(); ++c) {
      const auto column = static_cast<lxw_col_t>(c);
      lxw_error error = LXW_NO_ERROR;
      // In a problem row the first cell goes in as a number; any other empty cell is left
      // unwritten.
      if (row >= firstProblem && c == 0) {
        error = worksheet_write_number(sheet, row, column, cells[c].toDouble(), nullptr);
      } else if (!cells[c].isEmpty()) {
        error = worksheet_write_string(sheet, row, column, cells[c].toUtf8().constData(), format);
      }
      // Only the first refusal is kept, so a later success cannot hide it.
      if (refused == LXW_NO_ERROR) refused = error;
      // A long title may run on over the empty cells beside it.
      if (row == 0) continue;
      // A column is as wide as its widest cell plus 2, capped at 80 when the widths are set.
      auto& width = widths[static_cast<std::size_t>(c)];
      width = std::max(width, DisplayWidth(cells[c]) + 2.0);
    }
  };
  put(0, {TitleCell(), table.title}, text);
  // Writes the title label cell again, in bold, over the text-format one put wrote.
  worksheet_write_string(sheet, 0, 0, TitleCell().toUtf8().constData(), bold);
  put(1, table.header, bold);
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    put(static_cast<lxw_row_t>(r) + firstProblem, table.rows[r], text);
  for (std::size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         std::min(widths[c], 80.0), nullptr);
  // Freezes the title row and the header above the first problem row.
  worksheet_freeze_panes(sheet, firstProblem, 0);
  // workbook_close writes the file and runs even after a refusal; a refusal is reported first,
  // then a close failure.
  const lxw_error closed = workbook_close(workbook);
  if (refused != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(refused));
  if (closed != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(closed));
  QFile partial(partialPath);
  if (!partial.open(QIODevice::ReadOnly)) return partial.errorString();
  // bytes is set only when everything succeeded.
  bytes = partial.readAll();
  return std::nullopt;
}
