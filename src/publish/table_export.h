#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "publish/problem_set.h"
#include "publish/set_check.h"

// A set as a table: a first row 題名 | TITLE, a header row, then one row
// per problem with its number, Japanese and English sentence, the English
// marked with " / " in the answer order (the editor's split form, "|" after
// the sentence end), sentence start and end, the extra words the answer
// leaves out, a mark where the sentence has no start of its own (its first
// phrase a choice in lower case), the seven choices in stored order, and
// the check's status and rules. A plain import of it makes the same
// problems, shuffled; an import --keep-order the same set.
struct SetTable {
  QString title;
  QStringList header;
  std::vector<QStringList> rows;
};

SetTable TableOfSet(const ProblemSet& set, const SetCheck& check);

// The marking of a problem's first answer order; empty when it has none.
QString AnswerMarking(const CheckedProblem& checked);

// The choices the first answer order leaves out, marked off with " / ".
QString ExtraWords(const CheckedProblem& checked);

// The first cell of the title row and the mark of a lower-case start.
inline QString TitleCell() { return QStringLiteral("題名"); }
inline QString LowerStartMark() { return QStringLiteral("○"); }

// CSV as Excel in Japan opens it: UTF-8 with a byte-order mark, CR LF,
// every cell that holds a comma, quote or line break quoted, and a cell a
// spreadsheet would run as a formula written after an apostrophe (see
// formula_guard.h), which import takes off again.
std::string CsvText(const SetTable& table);
// One cell as CsvText writes it, guarded and quoted, appended to `out`.
void AppendCsvCell(std::string& out, const QString& cell);

// What one sheet of a workbook holds at most, as Excel and LibreOffice
// read it: rows (the header's among them) and characters in a cell.
inline constexpr std::size_t kSheetRows = 1'048'576;
inline constexpr qsizetype kCellCharacters = 32'767;

// Why the table does not fit one sheet: too many rows, or the first cell
// that is too long, by its sheet row and column. Nothing when it fits.
// The table is refused whole rather than cut or spread over sheets: a
// second sheet would be one that import does not read back.
std::optional<QString> XlsxLimitFailure(const SetTable& table);

// An .xlsx workbook of one sheet named after the set: the header row bold
// and frozen, columns wide enough for their text. Returns why it could not
// be made.
std::optional<QString> XlsxBytes(const SetTable& table, const QString& sheetName,
                                 QByteArray& bytes);
