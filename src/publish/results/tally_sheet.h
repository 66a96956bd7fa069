#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "publish/results/class_tally.h"

// A class tally as one sheet for a spreadsheet: the title row, the class
// table (組, 番, 名前, 得点, 時間, then ○/×/— per problem), an empty row,
// then a row per problem in the set's order: 正答率, the most common wrong
// order, hints used, and ★ where the class needs to go over it.

enum class CellKind { Text, Number, Percent, Duration, Heading };

struct SheetCell {
  QString text;       // as a .csv holds it
  double number = 0;  // for Number (a count), Percent (0..1), Duration (seconds)
  CellKind kind = CellKind::Text;
};

using SheetRow = std::vector<SheetCell>;

std::vector<SheetRow> TallyRows(const ClassTally& tally);

// UTF-8 with a byte-order mark and CR LF, formula-like cells after an
// apostrophe, as the set's table is written.
std::string TallyCsv(const std::vector<SheetRow>& rows);
// A workbook of one sheet "集計": text cells are text, never formulas;
// counts, rates and times are numbers with their format. Returns why it
// could not be made.
std::optional<QString> TallyXlsx(const std::vector<SheetRow>& rows, QByteArray& bytes);
