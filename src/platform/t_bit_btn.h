#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// A button with a picture left of its caption. Its access key (the letter
// after "&") presses it without taking the keyboard focus, from anywhere in
// the window; while any such button has the focus the plain letter works
// too, and Enter presses the focused button. It is never a default button.
class TBitBtn : public QPushButton {
  Q_OBJECT
  // "bkClose" makes it the stock close button: its caption, and a click
  // that closes the window.
  Q_PROPERTY(QString kind READ Kind WRITE SetKind)
 public:
  explicit TBitBtn(QWidget* parent = nullptr);

  // The picture left of the caption, shown at its own size.
  void SetGlyph(const QPixmap& picture);
  QString Kind() const { return kind_; }
  void SetKind(const QString& kind);

  // The letter of the access key in upper case, or 0 when there is none.
  QChar AccessKey() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString kind_;
};
