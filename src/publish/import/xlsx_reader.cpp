/*
 * Reads one sheet of an .xlsx package into WorkbookSheet by following relationship parts from the
 * package root to the workbook, then to the chosen sheet, its styles and its shared strings.
 * ReadPart streams each part once and passes every start element to a callback; a callback reports
 * a fault by setting the shared `failure` string, which stops that part. Styles and shared strings
 * are read before the sheet, because each cell refers to them by index while the sheet is walked.
 */
#include "publish/import/xlsx_reader.h"

#include <QDir>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "publish/import/shown_number.h"
#include "publish/import/workbook_xml.h"

namespace {

// Reads a part token by token; `onElement` is called at each start
// element. False, with `failure`, when the part is missing, refused or broken.
bool ReadPart(ZipParts& parts, const QString& path, QString& failure,
              const std::function<void(QXmlStreamReader&)>& onElement) {
  const std::unique_ptr<QIODevice> device = parts.Open(path);
  if (!device) {
    failure = parts.Failure();
    return false;
  }
  QXmlStreamReader xml(device.get());
  QString why;
  // The handlers say a fault in `failure`, which stops the reading.
  while (failure.isEmpty() && NextWorkbookToken(xml, why))
    if (xml.isStartElement()) onElement(xml);
  // A handler's fault takes precedence over anything the reader reports after it.
  if (!failure.isEmpty()) return false;
  if (why.isEmpty()) return true;
  // When the device stops at a size limit, the XML reader sees only a broken stream, so the
  // archive's own message, which gives the real cause, is preferred to the XML error.
  failure = parts.Failure().isEmpty() ? path + QStringLiteral(": ") + why : parts.Failure();
  return false;
}

// Control characters Excel writes as _xHHHH_ (and "_" before such a text as _x005F_).
QString Unescaped(const QString& text) {
  // Most texts hold no escape, so they are returned as they are, without a copy.
  if (!text.contains(QLatin1String("_x"))) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype k = 0; k < text.size(); ++k) {
    // The pattern is seven characters, _ x H H H H _, so k + 6 must lie inside the text;
    // "a_x000A_b" becomes a, line feed, b, and a run whose four characters are not hex is copied
    // as it stands.
    if (text[k] == u'_' && k + 6 < text.size() && text[k + 1] == u'x' && text[k + 6] == u'_') {
      bool ok = false;
      const uint code = QStringView(text).mid(k + 2, 4).toUInt(&ok, 16);
      if (ok) {
        out += QChar(static_cast<char16_t>(code));
        k += 6;
        continue;
      }
    }
    out += text[k];
  }
  return out;
}

// The text of an <si> or <is>: its own <t>, or its runs' <t> one after
// another; the phonetic guides (<rPh>) are left out.
QString RichText(QXmlStreamReader& xml) {
  QString text;
  // The <si> or <is> start has already been read, so depth starts at 1 and the loop ends on its
  // matching end element; a <t> inside <rPh> is counted as an ordinary nested element.
  int depth = 1;
  int phonetic = 0;
  while (depth > 0 && !xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"rPh") {
        ++phonetic;
        ++depth;
      } else if (xml.name() == u"t" && phonetic == 0) {
        // readElementText consumes the </t> as well, so depth is not changed for it.
        text += xml.readElementText();
      } else {
        ++depth;
      }
    } else if (xml.isEndElement()) {
      --depth;
      if (xml.name() == u"rPh") --phonetic;
    }
  }
  return Unescaped(text);
}

// A relationship's target as a path inside the archive, from the folder
// of the part that names it.
QString PartPath(const QString& folder, const QString& target) {
  // A leading slash means a path from the archive root: "/xl/styles.xml" gives "xl/styles.xml".
  // Otherwise the target is relative to the folder, and cleanPath folds "..", so folder "xl" with
  // "../docProps/app.xml" gives "docProps/app.xml".
  if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
  return QDir::cleanPath(folder.isEmpty() ? target : folder + u'/' + target);
}

QString FolderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty string (the package itself)
// gives "_rels/.rels".
QString RelsOf(const QString& part) {
  const QString folder = FolderOf(part);
  const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
  return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + name +
         QStringLiteral(".rels");
}

struct Relationship {
  QString type;  // the last word of its type: "worksheet", "sharedStrings", ...
  QString path;
};

// Keyed by Id, so a later duplicate overwrites an earlier one. A part with no relationship part
// simply has no relationships, which is not a failure; a broken one leaves `failure` set for the
// caller to check.
std::map<QString, Relationship> Relationships(ZipParts& parts, const QString& part,
                                              QString& failure) {
  std::map<QString, Relationship> found;
  const QString rels = RelsOf(part);
  if (!parts.Has(rels)) return found;
  const QString folder = FolderOf(part);
  ReadPart(parts, rels, failure, [&](QXmlStreamReader& xml) {
    if (xml.name() != u"Relationship") return;
    const QString type = xml.attributes().value(QLatin1String("Type")).toString();
    found[xml.attributes().value(QLatin1String("Id")).toString()] = {
        type.mid(type.lastIndexOf(u'/') + 1),
        PartPath(folder, xml.attributes().value(QLatin1String("Target")).toString())};
  });
  return found;
}

// Scans in the map's Id order, so when several relationships share a type, the one whose Id sorts
// first wins.
std::optional<QString> RelatedOfType(const std::map<QString, Relationship>& rels,
                                     const QString& type) {
  for (const auto& [id, rel] : rels)
    if (rel.type == type) return rel.path;
  return std::nullopt;
}

// "BC12" as column 54, row 11 (both from 0).
bool CellAddress(QStringView ref, std::int64_t& row, std::int64_t& column) {
  // Letters build a base-26 number with A as 1: "BC" is 2 × 26 + 3 = 55, so column 54; the digits
  // "12" give row 11. Each loop stops once its value passes the sheet's bound, which keeps a long
  // reference from overflowing.
  std::int64_t c = 0, r = 0;
  qsizetype k = 0;
  for (; k < ref.size() && ref[k].isLetter() && c <= SheetCells::MaxColumns; ++k)
    c = c * 26 + (ref[k].toUpper().unicode() - u'A' + 1);
  if (k == 0 || k == ref.size()) return false;
  for (; k < ref.size() && r <= SheetCells::MaxRows; ++k) {
    if (!ref[k].isDigit()) return false;
    r = r * 10 + (ref[k].unicode() - u'0');
  }
  row = r - 1;
  column = c - 1;
  return true;
}

struct Styles {
  std::vector<QString> cellFormats;  // the format code of each cell style
};

// With no styles part the list stays empty, and the sheet reader then uses General for every cell.
Styles ReadStyles(ZipParts& parts, const std::optional<QString>& path, QString& failure) {
  Styles styles;
  if (!path || !parts.Has(*path)) return styles;
  std::map<int, QString> custom;
  bool inCellXfs = false;
  ReadPart(parts, *path, failure, [&](QXmlStreamReader& xml) {
    // An xf finds a custom code only if its numFmt was read earlier, which holds because numFmts
    // comes before cellXfs in the styles part.
    if (xml.name() == u"numFmt") {
      custom[xml.attributes().value(QLatin1String("numFmtId")).toInt()] =
          xml.attributes().value(QLatin1String("formatCode")).toString();
    } else if (xml.name() == u"cellXfs") {
      // Only start elements reach this handler, so the end of cellXfs is never seen; the start of
      // another section turns the flag off instead.
      inCellXfs = true;
    } else if (xml.name() == u"cellStyleXfs" || xml.name() == u"dxfs") {
      inCellXfs = false;
    } else if (xml.name() == u"xf" && inCellXfs) {
      // The position in this list is the index a cell's s attribute gives. A missing numFmtId
      // reads as 0, and a custom code with the same id is preferred over the built-in one.
      const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
      const auto it = custom.find(id);
      styles.cellFormats.push_back(it != custom.end() ? it->second : BuiltinNumberFormat(id));
    }
  });
  return styles;
}

}  // namespace

WorkbookSheet ReadXlsxSheet(ZipParts& parts, const QString& sheet) {
  WorkbookSheet result;
  QString& failure = result.failure;
  // The workbook part, as the package's relationships name it.
  const std::map<QString, Relationship> top = Relationships(parts, QString(), failure);
  if (!failure.isEmpty()) return result;
  const QString workbook = RelatedOfType(top, QStringLiteral("officeDocument"))
                               .value_or(QStringLiteral("xl/workbook.xml"));
  struct Sheet {
    QString name, id;
  };
  std::vector<Sheet> sheets;
  bool date1904 = false;
  if (!ReadPart(parts, workbook, failure, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"workbookPr") {
          const QStringView d = xml.attributes().value(QLatin1String("date1904"));
          date1904 = d == u"1" || d == u"true";
        } else if (xml.name() == u"sheet") {
          Sheet s{xml.attributes().value(QLatin1String("name")).toString(), {}};
          // Only a prefixed attribute named id, the relationship id, matches; the prefix itself
          // may be any.
          for (const QXmlStreamAttribute& a : xml.attributes())
            if (a.name() == u"id" && !a.prefix().isEmpty()) s.id = a.value().toString();
          sheets.push_back(s);
        }
      }))
    return result;
  const std::map<QString, Relationship> rels = Relationships(parts, workbook, failure);
  if (!failure.isEmpty()) return result;
  // An empty `sheet` selects the first sheet listed, and a name selects its first match; `chosen`
  // points into `sheets`, which no longer grows.
  const Sheet* chosen = nullptr;
  QStringList names;
  for (const Sheet& s : sheets) {
    names.append(s.name);
    if (!chosen && (sheet.isEmpty() || s.name == sheet)) chosen = &s;
  }
  if (chosen == nullptr) {
    failure = sheets.empty() ? QStringLiteral("the workbook has no sheet")
                             : QStringLiteral("no sheet named \"%1\"; the sheets are: %2")
                                   .arg(sheet, names.join(QStringLiteral(", ")));
    return result;
  }
  result.name = chosen->name;
  const auto sheetRel = rels.find(chosen->id);
  if (sheetRel == rels.end()) {
    failure = QStringLiteral("the sheet \"%1\" has no part in the workbook").arg(chosen->name);
    return result;
  }
  const Styles styles = ReadStyles(parts, RelatedOfType(rels, QStringLiteral("styles")), failure);
  if (!failure.isEmpty()) return result;

  std::vector<std::string> strings;
  if (const std::optional<QString> shared = RelatedOfType(rels, QStringLiteral("sharedStrings"));
      shared && parts.Has(*shared)) {
    if (!ReadPart(parts, *shared, failure, [&](QXmlStreamReader& xml) {
          if (xml.name() == u"si") strings.push_back(RichText(xml).toStdString());
        }))
      return result;
  }

  // The sheet's cells, in the order the file holds them.
  std::int64_t row = -1;
  // Position of the last cell: a cell without r goes one column to its right, and a row without r
  // goes one row down.
  std::int64_t column = -1;
  bool stopped = false;
  // Only the first fault is kept; `stopped` turns every later element into a no-op, and the
  // now-set `failure` ends ReadPart's loop.
  const auto fail = [&](const QString& why) {
    if (!stopped) failure = QStringLiteral("sheet \"%1\": %2").arg(chosen->name, why);
    stopped = true;
  };
  ReadPart(parts, sheetRel->second.path, failure, [&](QXmlStreamReader& xml) {
    if (stopped) return;
    if (xml.name() == u"row") {
      const QStringView r = xml.attributes().value(QLatin1String("r"));
      bool ok = false;
      const std::int64_t n = r.toLongLong(&ok);
      // r counts from 1, so r="5" gives row 4; resetting column to -1 puts the first cell without
      // r in column 0.
      row = ok ? n - 1 : row + 1;
      column = -1;
      return;
    }
    if (xml.name() != u"c") return;
    const QXmlStreamAttributes attributes = xml.attributes();
    std::int64_t cellRow = row, cellColumn = column + 1;
    if (const QStringView ref = attributes.value(QLatin1String("r")); !ref.isEmpty()) {
      if (!CellAddress(ref, cellRow, cellColumn))
        return fail(QStringLiteral("a cell at \"%1\"").arg(ref));
    }
    // Moving back to an earlier row is refused; order within a row is not checked here.
    if (cellRow < row) return fail(QStringLiteral("the cells are out of order"));
    row = cellRow;
    column = cellColumn;
    const QString type = attributes.value(QLatin1String("t")).toString();
    const int style = attributes.value(QLatin1String("s")).toInt();
    QString value;
    QString shown;
    bool inline_ = false;
    // The cell's children up to its end.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
      xml.readNext();
      if (xml.isStartElement()) {
        if (xml.name() == u"v") {
          value = xml.readElementText();
        } else if (xml.name() == u"is") {
          shown = RichText(xml);
          inline_ = true;
        } else {
          xml.skipCurrentElement();
        }
      } else if (xml.isEndElement()) {
        --depth;
      }
    }
    std::string text;
    if (inline_) {
      text = shown.toStdString();
    } else if (type == u"s") {
      bool ok = false;
      const qulonglong index = value.trimmed().toULongLong(&ok);
      if (!value.isEmpty() && (!ok || index >= strings.size()))
        return fail(
            QStringLiteral("a cell refers to shared string %1, which is missing").arg(value));
      if (ok) text = strings[index];
    } else if (type == u"b") {
      text = value.isEmpty() ? std::string() : value.trimmed() == u"1" ? "TRUE" : "FALSE";
    } else if (type == u"str" || type == u"e" || type == u"d") {
      text = Unescaped(value).toStdString();
    } else if (!value.isEmpty()) {
      // A style index past the list reads as General, and a value that does not parse as a number
      // is shown as written.
      bool ok = false;
      const double number = value.trimmed().toDouble(&ok);
      const QString code = style >= 0 && static_cast<std::size_t>(style) < styles.cellFormats.size()
                               ? styles.cellFormats[static_cast<std::size_t>(style)]
                               : QStringLiteral("General");
      text = (ok ? ShownNumber(number, code, date1904) : value).toStdString();
    }
    if (!result.cells.Put(row, column, text)) fail(result.cells.Failure());
  });
  return result;
}
