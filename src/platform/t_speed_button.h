#pragma once

#include <QPushButton>

// A button that never takes the keyboard focus; pressed with the mouse only.
class TSpeedButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
  }
};
