#include "platform/t_label.h"

#include <QFontMetrics>
#include <algorithm>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setMargin(0);
  setIndent(0);
  setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetNeighbourEdge(int x) {
  neighbourEdge_ = x;
  SetCaption(text());
}

void TLabel::SetCaption(const QString& text) {
  setText(text);
  if (!autoSize_) return;
  const QRect old = geometry();
  const bool right = (alignment() & Qt::AlignRight) != 0;
  QFont face = font();
  face.setStretch(QFont::Unstretched);
  int width = QFontMetrics(face).horizontalAdvance(text);
  if (neighbourEdge_) {
    const int room = right ? old.right() + 1 - *neighbourEdge_ : *neighbourEdge_ - old.left();
    // Narrower by whole percent steps until the caption fits.
    for (int stretch = 100 * room / std::max(width, 1); width > room && stretch > 0; --stretch) {
      face.setStretch(stretch);
      width = QFontMetrics(face).horizontalAdvance(text);
    }
    width = std::min(width, std::max(room, 0));
  }
  setFont(face);
  QRect fresh(old.left(), old.top(), width, old.height());
  if (right) fresh.moveRight(old.right());
  setGeometry(fresh);
}
