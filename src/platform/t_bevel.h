#pragma once

#include <QFrame>

// A box with a lowered edge, drawn beneath other controls.
class TBevel : public QFrame {
  Q_OBJECT
 public:
  explicit TBevel(QWidget* parent = nullptr) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
  }
};
