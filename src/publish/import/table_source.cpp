/*
 * Reads a table file's bytes: unless they open with the zip signature they are read as CSV text in
 * the given encoding, and a named sheet is refused; a zip is read as ODS by its mimetype entry or
 * as XLSX by its content-types part, and that sheet's cells become the table. Each failure leaves
 * the table unset and gives a reason.
 */
#include "publish/import/table_source.h"

#include "publish/import/ods_reader.h"
#include "publish/import/xlsx_reader.h"
#include "publish/import/zip_parts.h"

namespace {

bool IsZipArchive(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

}  // namespace

SourceTable ReadSourceTable(TableText bytes, const TableSource& source) {
  SourceTable result;
  const std::string_view all = bytes.View();
  if (!IsZipArchive(all)) {
    if (!source.sheet.isEmpty()) {
      result.failure =
          QStringLiteral("--sheet is for .xlsx and .ods workbooks; this is a text table");
      return result;
    }
    result.table = CsvTable::Read(std::move(bytes), source.encoding);
    return result;
  }
  // Set before the archive is opened, so a damaged archive still counts as a workbook.
  result.workbook = true;
  ZipParts parts(all);
  if (!parts.Opened()) {
    result.failure = parts.Failure();
    return result;
  }
  WorkbookSheet sheet;
  // ODS is tested first, from at most 200 bytes of this entry.
  const QByteArray mimetype = parts.ReadSmall(QStringLiteral("mimetype"), 200);
  if (mimetype.startsWith("application/vnd.oasis.opendocument.spreadsheet")) {
    sheet = ReadOdsSheet(parts, source.sheet);
  } else if (parts.Has(QStringLiteral("[Content_Types].xml"))) {
    sheet = ReadXlsxSheet(parts, source.sheet);
  } else {
    result.failure = QStringLiteral(
        "a zip archive, but no .xlsx or .ods workbook (save the sheet as .xlsx, .ods or CSV)");
    return result;
  }
  if (!sheet.failure.isEmpty()) {
    result.failure = sheet.failure;
    return result;
  }
  result.table = CsvTable::OfCells(std::move(sheet.cells));
  return result;
}
