/*
 * Escapes text into a rich-text tooltip; empty text is returned unchanged.
 */
#include "publish_app/window/plain_tooltip.h"

#include <QTextDocument>

QString PlainToolTip(const QString& text) {
  if (text.isEmpty()) return text;  // no tooltip at all
  return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
