/*
 * Lets chosen key combinations reach the window's shortcuts even when the watched control would
 * claim them, by not accepting the shortcut override for those keys.
 */
#include "platform/window_keys_filter.h"

#include <QKeyEvent>
#include <utility>

WindowKeysFilter::WindowKeysFilter(QList<QKeySequence> keys, QObject* parent)
    : QObject(parent), keys_(std::move(keys)) {}

bool WindowKeysFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    if (keys_.contains(pressed)) {
      // Not accepting the override lets the shortcut fire.
      event->ignore();
      // Returning true keeps the control from claiming the key anyway.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
