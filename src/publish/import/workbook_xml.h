#pragma once

#include <QString>
#include <QXmlStreamReader>

// Reads the next token of a workbook's XML part. A DTD or an entity
// reference is refused: no workbook needs one, and declared entities are
// how a small part grows into a huge text. False once the part ends, is
// refused or is broken; `failure` then says why (empty at a good end).
inline bool NextWorkbookToken(QXmlStreamReader& xml, QString& failure) {
  const QXmlStreamReader::TokenType token = xml.readNext();
  if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
    failure = QStringLiteral("holds a DTD or an entity, which no workbook needs; refused");
    return false;
  }
  if (xml.hasError()) {
    failure =
        QStringLiteral("broken XML at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return false;
  }
  return token != QXmlStreamReader::EndDocument;
}
