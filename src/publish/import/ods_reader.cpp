/*
 * Reads one sheet of an OpenDocument spreadsheet's content.xml with a streaming XML reader and
 * puts each cell's shown text into SheetCells. ReadOdsSheet walks the tables, skipping those not
 * asked for. For each row it collects the column and text of its non-empty cells, expanding column
 * repeats, and then puts them once per row repeat. CellText prefers the cell's paragraphs, read by
 * AddParagraph, and falls back on the typed value, formatting numbers through ShownNumber.
 * Failures from the zip parts, the XML, the sheet's limits or a missing sheet all end up in the
 * result's failure.
 */
#include "publish/import/ods_reader.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "publish/import/shown_number.h"
#include "publish/import/workbook_xml.h"

namespace {

// Elements are matched by namespace URI, so any prefix the file binds to these namespaces works.
const QLatin1String kTable("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1String kText("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1String kOffice("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String kDraw("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");

bool Is(const QXmlStreamReader& xml, QLatin1String space, QStringView name) {
  return xml.namespaceUri() == space && xml.name() == name;
}

// A repeat count as the file gives it: at least 1.
std::int64_t Repeats(const QXmlStreamReader& xml, QLatin1String attribute) {
  bool ok = false;
  // The attribute is read in the table namespace: number-rows-repeated="3" gives 3, while a value
  // that does not parse gives 1.
  const std::int64_t n = xml.attributes().value(kTable, attribute).toLongLong(&ok);
  return ok && n > 0 ? n : 1;
}

// The text of a paragraph up to its end: spans and links as their text,
// <text:s> as its blanks, tabs and line breaks as such; notes and
// drawings inside it are left out.
void AddParagraph(QXmlStreamReader& xml, QString& text) {
  // Depth starts at 1 for the paragraph itself. Nested spans raise it, and the paragraph's own end
  // brings it to 0, which ends the loop.
  for (int depth = 1; depth > 0 && !xml.atEnd();) {
    xml.readNext();
    if (xml.isCharacters()) {
      text += xml.text();
    } else if (xml.isStartElement()) {
      if (Is(xml, kText, u"s")) {
        bool ok = false;
        const int n = xml.attributes().value(kText, QLatin1String("c")).toInt(&ok);
        // A missing or bad c gives one blank, and the count is capped at 65536 blanks.
        text += QString(ok && n > 0 ? std::min(n, 1 << 16) : 1, u' ');
        xml.skipCurrentElement();
      } else if (Is(xml, kText, u"tab")) {
        text += u'\t';
        xml.skipCurrentElement();
      } else if (Is(xml, kText, u"line-break")) {
        text += u'\n';
        xml.skipCurrentElement();
      } else if (Is(xml, kOffice, u"annotation") || Is(xml, kText, u"note") ||
                 xml.namespaceUri() == kDraw) {
        // Annotations, notes and any drawing element are skipped whole, together with any text
        // inside them.
        xml.skipCurrentElement();
      } else {
        ++depth;
      }
    } else if (xml.isEndElement()) {
      --depth;
    }
  }
}

// The shown text of a cell up to its end: its paragraphs joined by line
// breaks, or the value itself when the file keeps no text for it.
QString CellText(QXmlStreamReader& xml) {
  // The attributes are copied first, because reading on moves the reader past the cell's start
  // element.
  const QXmlStreamAttributes attributes = xml.attributes();
  QString text;
  bool paragraphs = false;
  for (int depth = 1; depth > 0 && !xml.atEnd();) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (Is(xml, kText, u"p") || Is(xml, kText, u"h")) {
        // Paragraphs after the first are joined with a line break.
        if (paragraphs) text += u'\n';
        paragraphs = true;
        AddParagraph(xml, text);
      } else {
        // Any other child of the cell is skipped with everything inside it.
        xml.skipCurrentElement();
      }
    } else if (xml.isEndElement()) {
      --depth;
    }
  }
  if (paragraphs) return text;
  const QStringView type = attributes.value(kOffice, QLatin1String("value-type"));
  if (type == u"string") return attributes.value(kOffice, QLatin1String("string-value")).toString();
  if (type == u"boolean")
    return attributes.value(kOffice, QLatin1String("boolean-value")) == u"true"
               ? QStringLiteral("TRUE")
               : QStringLiteral("FALSE");
  if (type == u"date") {
    // Only the date part is kept, and month and day lose leading zeros: a month of 03 and a day of
    // 05 show as 3 and 5, with the year as written.
    const QStringView date = attributes.value(kOffice, QLatin1String("date-value")).left(10);
    const QStringList parts = date.toString().split(u'-');
    if (parts.size() == 3)
      return QStringLiteral("%1/%2/%3").arg(parts[0]).arg(parts[1].toInt()).arg(parts[2].toInt());
    return date.toString();
  }
  // Any other non-empty value type reads office:value as a number shown in General format. If it
  // does not parse, the empty text is returned.
  if (!type.isEmpty()) {
    bool ok = false;
    const double value = attributes.value(kOffice, QLatin1String("value")).toDouble(&ok);
    if (ok) return ShownNumber(value, QStringLiteral("General"));
  }
  return text;
}

}  // namespace

WorkbookSheet ReadOdsSheet(ZipParts& parts, const QString& sheet) {
  WorkbookSheet result;
  QString& failure = result.failure;
  const QString part = QStringLiteral("content.xml");
  const std::unique_ptr<QIODevice> device = parts.Open(part);
  if (!device) {
    failure = parts.Failure();
    return result;
  }
  QXmlStreamReader xml(device.get());
  QStringList names;
  bool found = false;
  QString why;
  std::int64_t row = 0;
  // A row's cells that hold text, as (column, text).
  std::vector<std::pair<std::int64_t, std::string>> cells;
  const auto fail = [&](const QString& message) {
    failure = QStringLiteral("sheet \"%1\": %2").arg(result.name, message);
  };
  // The loop runs until a failure occurs, the tokens end (why then holds any reason), or the
  // chosen table closes.
  while (failure.isEmpty() && NextWorkbookToken(xml, why)) {
    if (!xml.isStartElement()) {
      if (found && xml.isEndElement() && Is(xml, kTable, u"table")) break;
      continue;
    }
    // An empty sheet name takes the first table. Tables passed over are skipped whole, but their
    // names are kept for the failure message.
    if (!found && Is(xml, kTable, u"table")) {
      const QString name = xml.attributes().value(kTable, QLatin1String("name")).toString();
      names.append(name);
      if (sheet.isEmpty() || name == sheet) {
        found = true;
        result.name = name;
      } else {
        xml.skipCurrentElement();
      }
      continue;
    }
    if (!found || !Is(xml, kTable, u"table-row")) continue;
    const std::int64_t rows = Repeats(xml, QLatin1String("number-rows-repeated"));
    cells.clear();
    std::int64_t column = 0;
    for (int depth = 1; depth > 0 && !xml.atEnd() && failure.isEmpty();) {
      xml.readNext();
      if (xml.isStartElement()) {
        const bool covered = Is(xml, kTable, u"covered-table-cell");
        // Anything in a row other than a cell is skipped.
        if (!covered && !Is(xml, kTable, u"table-cell")) {
          xml.skipCurrentElement();
          continue;
        }
        const std::int64_t repeats = Repeats(xml, QLatin1String("number-columns-repeated"));
        // A covered cell shows nothing: its range's value is in the top-left cell.
        const std::string text =
            covered ? (xml.skipCurrentElement(), std::string()) : CellText(xml).toStdString();
        if (!text.empty()) {
          // Column is capped before subtracting, so the check cannot overflow. At column 16380 a
          // repeat of 5 fails, while a repeat of 4 fits exactly.
          if (repeats > SheetCells::MaxColumns - std::min(column, SheetCells::MaxColumns)) {
            fail(QStringLiteral("a cell is repeated past the sheet's last column"));
            break;
          }
          for (std::int64_t k = 0; k < repeats; ++k) cells.emplace_back(column + k, text);
        }
        // Empty cells only move the column on. Capping each step at MaxColumns + 1 keeps a huge
        // empty repeat from overflowing, while any later text still lands past the last column,
        // where the check above rejects it.
        column += std::min(repeats, SheetCells::MaxColumns + 1);
      } else if (xml.isEndElement()) {
        --depth;
      }
    }
    if (!failure.isEmpty()) break;
    if (!cells.empty()) {
      // Only rows that hold text are repeated one by one; the sheet's
      // limits end a row repeated past its last row.
      for (std::int64_t r = 0; r < rows && failure.isEmpty(); ++r)
        for (const auto& [c, text] : cells)
          if (!result.cells.Put(row + r, c, text)) {
            fail(result.cells.Failure());
            break;
          }
    }
    // Rows advance with the same cap, so a long run of blank rows costs only this addition.
    row += std::min(rows, SheetCells::MaxRows + 1);
  }
  // A reason from NextWorkbookToken is reported as the zip part's failure if there is one, and
  // otherwise prefixed with the part name.
  if (failure.isEmpty() && !why.isEmpty())
    failure = parts.Failure().isEmpty() ? part + QStringLiteral(": ") + why : parts.Failure();
  // A sheet that was never found, with no XML error, is reported by listing the sheet names seen.
  if (failure.isEmpty() && !xml.hasError() && !found)
    failure = names.isEmpty() ? QStringLiteral("the workbook has no sheet")
                              : QStringLiteral("no sheet named \"%1\"; the sheets are: %2")
                                    .arg(sheet, names.join(QStringLiteral(", ")));
  return result;
}
