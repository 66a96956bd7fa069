#pragma once

#include <QString>

#include "publish/import/sheet_cells.h"
#include "publish/import/zip_parts.h"

// Reads a sheet of an .xlsx workbook (Excel, Google Sheets, LibreOffice):
// the first, or the one named `sheet`. Cells read as Excel shows them:
// shared, inline and rich-text strings without their phonetic guides
// (furigana), numbers and dates in their cell's number format (see
// ShownNumber), TRUE/FALSE, a formula's last result, error values as
// written. A merged range holds its value in its top-left cell; the
// others read empty, as the file holds them.
WorkbookSheet ReadXlsxSheet(ZipParts& parts, const QString& sheet);
