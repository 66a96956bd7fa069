#pragma once

#include <QString>

// A tooltip that shows `text` exactly as it is. Qt shows a tooltip that
// looks like markup as rich text (and a problem file can hold any markup,
// `<img>` of a device file included), so the text goes in escaped, inside
// a rich-text wrapper that no text can close.
QString PlainToolTip(const QString& text);
