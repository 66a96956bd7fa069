#pragma once

#include <QEvent>
#include <QPushButton>

// A button that never takes the keyboard focus. Besides the mouse, a
// shortcut given with setShortcut presses it; the focus stays where the
// user was typing.
class TSpeedButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Shortcut) {
      click();
      return true;
    }
    return QPushButton::event(e);
  }
};
