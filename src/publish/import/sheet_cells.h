#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cells of one sheet of a workbook in UTF-8, row by row, as the
// spreadsheet shows them, for the table import. Only cells that hold text
// are put; the empty ones before them in their row and the empty rows
// before them are filled in, so blank rows and columns at the end of a
// sheet (however many a file claims) cost nothing.
class SheetCells {
 public:
  // A spreadsheet's own size: Excel's and LibreOffice's largest sheet.
  static constexpr std::int64_t MaxRows = 1048576;
  static constexpr std::int64_t MaxColumns = 16384;
  // The most text a sheet may hold, so that a cell repeated by the
  // million, or one long string shown in every cell, cannot exhaust memory.
  static constexpr std::size_t MaxBytes = std::size_t{1} << 30;
  // The most cells, empty ones filled in included (a million rows of 32).
  static constexpr std::size_t MaxCells = std::size_t{1} << 25;

  // Puts `text` at `row`, `column` (both from 0). Cells come in reading
  // order: a later row, or a later column of the same row. False, with
  // Failure() saying why, when the cell lies outside a sheet, out of order,
  // or past the text a sheet may hold.
  bool Put(std::int64_t row, std::int64_t column, std::string_view text);

  const QString& Failure() const { return failure_; }

  std::int32_t RowCount() const { return static_cast<std::int32_t>(rowStarts_.size()); }
  // Every cell's text one after another; where each cell ends; where each
  // row's cells start (indices into the ends).
  const std::string& Text() const { return text_; }
  const std::vector<std::size_t>& CellEnds() const { return cellEnds_; }
  const std::vector<std::size_t>& RowStarts() const { return rowStarts_; }
  std::string TakeText() { return std::move(text_); }

 private:
  bool Fail(const QString& why);

  std::string text_;
  std::vector<std::size_t> cellEnds_;
  std::vector<std::size_t> rowStarts_;
  std::int64_t columns_ = 0;  // cells in the last row
  QString failure_;
};

class ZipParts;

// A sheet read from a workbook, and its name; or why it could not be read.
struct WorkbookSheet {
  SheetCells cells;
  QString name;
  QString failure;
};
