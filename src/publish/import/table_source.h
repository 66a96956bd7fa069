#pragma once

#include <QString>
#include <optional>

#include "publish/import/csv_table.h"

// What a table file is read as: a sheet of a workbook, or text.
struct TableSource {
  // A workbook's sheet to read rather than its first; only for workbooks.
  QString sheet;
  // The encoding of a text table, as --encoding names it.
  std::optional<TableEncoding> encoding;
};

// The table a file's bytes hold, whatever a teacher saved: an .xlsx or
// .ods workbook (told by its contents, not its name), or CSV or tab-
// separated text in UTF-8, UTF-16 or Shift_JIS. Why not, otherwise.
struct SourceTable {
  std::optional<CsvTable> table;
  QString failure;
  bool workbook = false;
};
SourceTable ReadSourceTable(TableText bytes, const TableSource& source);
