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
  const QRect old = geometry();
  const bool right = (alignment() & Qt::AlignRight) != 0;
  // The room the caption may take: the label's own width when it keeps its
  // size, and never past its neighbour.
  std::optional<int> room;
  if (!autoSize_) room = old.width();
  if (neighbourEdge_) {
    const int toNeighbour =
        right ? old.right() + 1 - *neighbourEdge_ : *neighbourEdge_ - old.left();
    room = std::min(room.value_or(toNeighbour), toNeighbour);
  }
  QFont face = font();
  face.setStretch(QFont::Unstretched);
  int width = QFontMetrics(face).horizontalAdvance(text);
  if (room) {
    // Narrower by whole percent steps until the caption fits.
    for (int stretch = 100 * *room / std::max(width, 1); width > *room && stretch > 0; --stretch) {
      face.setStretch(stretch);
      width = QFontMetrics(face).horizontalAdvance(text);
    }
    width = std::min(width, std::max(*room, 0));
  }
  setFont(face);
  if (!autoSize_) return;
  QRect fresh(old.left(), old.top(), width, old.height());
  if (right) fresh.moveRight(old.right());
  setGeometry(fresh);
}
