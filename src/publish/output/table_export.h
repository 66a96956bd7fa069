#pragma once

#include <QIODevice>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "publish/check/set_check.h"
#include "publish/output/problem_choice.h"
#include "publish/set/problem_set.h"

// A set as a table: a first row 題名 | TITLE, a header row, then one row
// per problem with its number, Japanese and English sentence, the English
// marked with " / " in the answer order (the editor's split form, "|" after
// the sentence end), sentence start and end, the extra words the answer
// leaves out, a mark where the sentence has no start of its own (its first
// phrase a choice in lower case), the seven choices in stored order, and
// the check's status and rules. A plain import of it makes the same
// problems, shuffled; an import --keep-order the same set.
//
// The rows are made one at a time straight from the set's bytes and go
// onto the device as they are made, so a table costs little more memory
// than the set it is made of, however large.

enum class TableFormat { Csv, Xlsx };

struct TableOptions {
  // The problems the table holds, each with its number in the set; every
  // one when none is chosen.
  ProblemChoice chosen;
  // The .xlsx sheet's name (the set's file name); "Sheet1" when empty.
  QString sheetName;
};

// CSV as Excel in Japan opens it: UTF-8 with a byte-order mark, CR LF,
// every cell that holds a comma, quote or line break quoted, and a cell a
// spreadsheet would run as a formula written after an apostrophe (see
// formula_guard.h), which import takes off again.
// .xlsx: a workbook of one sheet named after the set, the header row bold
// and frozen, columns wide enough for their text, written by libxlsxwriter
// in its constant-memory mode, one row held at a time.
// False, with `error` saying why, when the table could not be written.
bool WriteTable(const ProblemSet& set, const SetCheck& check, TableFormat format, QIODevice& device,
                QString& error, const TableOptions& options = {});

// How many problem rows the table holds.
std::size_t TableRowCount(const ProblemSet& set, const ProblemChoice& chosen);

// The first cell of the title row and the mark of a lower-case start.
inline QString TitleCell() { return QStringLiteral("題名"); }
inline QString LowerStartMark() { return QStringLiteral("○"); }

// A UTF-8 cell as the CSV holds it: guarded against formulas and quoted
// where it must be.
void AppendCsvCell(std::string& out, std::string_view utf8);
inline void AppendCsvCell(std::string& out, const QString& cell) {
  const QByteArray utf8 = cell.toUtf8();
  AppendCsvCell(out, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// What one sheet of a workbook holds at most, as Excel and LibreOffice
// read it: rows (the header's among them) and characters in a cell.
inline constexpr std::size_t kSheetRows = 1'048'576;
inline constexpr std::size_t kCellCharacters = 32'767;

// Why the table does not fit one sheet: too many rows, or the first cell
// that is too long, by its sheet row and column. Nothing when it fits.
// The table is refused whole rather than cut or spread over sheets: a
// second sheet would be one that import does not read back.
std::optional<QString> XlsxLimitFailure(const ProblemSet& set, const SetCheck& check,
                                        const ProblemChoice& chosen = {});
// The first half of it: a table of `problems` rows past one sheet.
std::optional<QString> SheetRowsFailure(std::size_t problems);
