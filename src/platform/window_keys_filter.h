#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

// Installed on a control, leaves the given keys to the window's shortcuts
// even where the control would otherwise edit with them (a line edit's
// Ctrl+E or Ctrl+D on some desktops).
class WindowKeysFilter : public QObject {
  Q_OBJECT
 public:
  WindowKeysFilter(QList<QKeySequence> keys, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QKeySequence> keys_;
};
