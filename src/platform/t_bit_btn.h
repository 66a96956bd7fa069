#pragma once

#include <QPushButton>
#include <QString>

// A button with a picture left of its caption. Its access key (the letter
// after "&") presses it without taking the keyboard focus, from anywhere in
// the window; while any such button has the focus the plain letter works
// too, and Enter presses the focused button. It is never a default button.
class TBitBtn : public QPushButton {
  Q_OBJECT
  // The name of its picture in the program's resources ("open", "save", ...).
  Q_PROPERTY(QString glyph READ Glyph WRITE SetGlyph)
  // "bkClose" makes it the stock close button: caption, picture, and a
  // click that closes the window.
  Q_PROPERTY(QString kind READ Kind WRITE SetKind)
 public:
  explicit TBitBtn(QWidget* parent = nullptr);

  QString Glyph() const { return glyph_; }
  void SetGlyph(const QString& name);
  QString Kind() const { return kind_; }
  void SetKind(const QString& kind);

  // The letter of the access key in upper case, or 0 when there is none.
  QChar AccessKey() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString glyph_;
  QString kind_;
};
