#include "platform/t_label.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setMargin(0);
  setIndent(0);
  setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString& text) {
  setText(text);
  if (!autoSize_) return;
  const QRect old = geometry();
  const int width = fontMetrics().horizontalAdvance(text);
  QRect fresh(old.left(), old.top(), width, old.height());
  if (alignment() & Qt::AlignRight) fresh.moveRight(old.right());
  setGeometry(fresh);
}
