#include "ui/text_height_scaling.h"

#include <QFontMetrics>
#include <QWidget>

int TextHeightOf(const QFont& font) {
  // The text height is the font's cell height (ascent + descent), not the
  // height of any glyph.
  return QFontMetrics(font).height();
}

int ScaleByTextHeight(int value, int textHeight) {
  const long long scaled = static_cast<long long>(value) * textHeight;
  // Rounded half away from zero, so a layout scales the same way whichever
  // side of the origin a place lies.
  const long long half = DesignTextHeight / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / DesignTextHeight
                                      : (scaled - half) / DesignTextHeight);
}

void ScaleChildren(QWidget* parent, int textHeight) {
  if (textHeight == DesignTextHeight) return;
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect g = child->geometry();
    child->setGeometry(ScaleByTextHeight(g.x(), textHeight), ScaleByTextHeight(g.y(), textHeight),
                       ScaleByTextHeight(g.width(), textHeight),
                       ScaleByTextHeight(g.height(), textHeight));
  }
}
