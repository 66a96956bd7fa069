/*
 * Makes a push button that is never a default button, shows its picture at the picture's own size,
 * and is pressed by its access key without moving the focus. keyPressEvent lets a plain letter
 * typed on a focused button press the first visible, enabled button of the same window with that
 * access key, in findChildren order.
 */
#include "platform/t_bit_btn.h"

#include <QKeyEvent>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

void TBitBtn::SetGlyph(const QPixmap& picture) {
  setIcon(QIcon(picture));
  setIconSize(picture.size());
}

void TBitBtn::SetKind(const QString& kind) {
  kind_ = kind;
  if (kind == QLatin1String("bkClose")) {
    setText(QStringLiteral("閉じる(&C)"));
    connect(this, &QAbstractButton::clicked, this, [this] { window()->close(); });
  }
}

QChar TBitBtn::AccessKey() const {
  const qsizetype amp = text().indexOf(QLatin1Char('&'));
  // An "&" as the last character has no letter after it, so there is no key.
  if (amp < 0 || amp + 1 >= text().size()) return QChar();
  return text().at(amp + 1).toUpper();
}

bool TBitBtn::event(QEvent* e) {
  // Qt moves the focus to a button whose access key is pressed; here the
  // focus stays where the user was typing.
  if (e->type() == QEvent::Shortcut) {
    click();
    return true;
  }
  return QPushButton::event(e);
}

void TBitBtn::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    click();
    return;
  }
  const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (mods == Qt::NoModifier && e->text().size() == 1 && e->text().at(0).isLetterOrNumber()) {
    const QChar letter = e->text().at(0).toUpper();
    for (TBitBtn* button : window()->findChildren<TBitBtn*>()) {
      if (button->AccessKey() == letter && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
      }
    }
  }
  QPushButton::keyPressEvent(e);
}
