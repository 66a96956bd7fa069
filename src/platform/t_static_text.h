#pragma once

#include <QLabel>

// Static text on its own background colour, never focused.
class TStaticText : public QLabel {
  Q_OBJECT
 public:
  explicit TStaticText(QWidget* parent = nullptr) : QLabel(parent) {
    setAutoFillBackground(true);
    setMargin(0);
    setIndent(0);
    setFocusPolicy(Qt::NoFocus);
  }
};
