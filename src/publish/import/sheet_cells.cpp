/*
 * Keeps a sheet's cells as one text buffer, with the end offset of each cell and the index of each
 * row's first cell, filled only in reading order. Put checks bounds, order, and the text and cell
 * limits before changing anything. It then pads any missing rows and earlier columns with empty
 * cells.
 */
#include "publish/import/sheet_cells.h"

#include <algorithm>

bool SheetCells::Fail(const QString& why) {
  failure_ = why;
  return false;
}

bool SheetCells::Put(std::int64_t row, std::int64_t column, std::string_view text) {
  if (text.empty()) return true;
  if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
    return Fail(QStringLiteral("a cell lies outside the sheet (row %1, column %2)")
                    .arg(row + 1)
                    .arg(column + 1));
  const auto rows = static_cast<std::int64_t>(rowStarts_.size());
  // With 3 rows and 2 cells in the last one, both row 1 and column 1 of row 2 are out of order.
  if (row < rows - 1 || (row == rows - 1 && column < columns_))
    return Fail(QStringLiteral("the cells of row %1 are out of order").arg(row + 1));
  if (text.size() > MaxBytes - text_.size())
    return Fail(QStringLiteral("the sheet holds more than %1 MiB of text").arg(MaxBytes >> 20));
  const auto newRows = static_cast<std::size_t>(row + 1 - std::min(row + 1, rows));
  const auto before = static_cast<std::size_t>(row + 1 > rows ? column : column - columns_);
  if (before + 1 > MaxCells - cellEnds_.size() || newRows > MaxCells)
    return Fail(QStringLiteral("the sheet holds more than %1 cells").arg(MaxCells));
  // Each new row starts at the current cell count, so rows skipped over hold no cells.
  while (static_cast<std::int64_t>(rowStarts_.size()) <= row) {
    rowStarts_.push_back(cellEnds_.size());
    columns_ = 0;
  }
  for (; columns_ < column; ++columns_) cellEnds_.push_back(text_.size());
  text_.append(text);
  cellEnds_.push_back(text_.size());
  ++columns_;
  return true;
}
