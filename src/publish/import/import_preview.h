#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "publish/import/table_import.h"

// One row of the import's preview: a problem the table makes, with what the
// set check finds of it, or a row that the import leaves out and why.
struct PreviewRow {
  std::int32_t row = 0;  // in the table, counted from 1
  bool leftOut = false;
  QString japanese, english, start, choices, end;
  // "OK", "注記", "警告", "エラー", or "取り込めません" for a row left out.
  QString status;
  // The import's findings of the row, then the check's of its problem.
  std::vector<Finding> findings;
};

// The preview in table order. Problems are checked as the set they make.
std::vector<PreviewRow> PreviewOf(const TableImport& imported);
