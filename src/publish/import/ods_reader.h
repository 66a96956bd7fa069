#pragma once

#include <QString>

#include "publish/import/sheet_cells.h"
#include "publish/import/zip_parts.h"

// Reads a sheet of an .ods workbook (LibreOffice Calc): the first, or the
// one named `sheet`. A cell reads as Calc shows it, from the text the file
// keeps for display (paragraphs joined with line breaks, repeated blanks,
// tabs and line breaks as written), comments and drawings left out.
// Repeated cells and rows count as many as they repeat; blank ones at the
// end of a sheet cost nothing. Cells covered by a merged range read empty,
// the value stays in its top-left cell.
WorkbookSheet ReadOdsSheet(ZipParts& parts, const QString& sheet);
