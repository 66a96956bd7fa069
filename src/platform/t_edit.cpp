#include "platform/t_edit.h"

#include <QFocusEvent>
#include <QValidator>
#include <limits>

namespace {

// Lets through only the changes the box's bytes can follow.
class Cp932Validator : public QValidator {
 public:
  Cp932Validator(const Cp932EditText& content, QObject* parent)
      : QValidator(parent), content_(content) {}

  State validate(QString& input, int& pos) const override {
    return content_.Accepts(input, pos) ? Acceptable : Invalid;
  }

 private:
  const Cp932EditText& content_;
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());
  setValidator(new Cp932Validator(content_, this));
  connect(this, &QLineEdit::textChanged, this, &TEdit::FollowText);
}

void TEdit::SetText(const AnsiString& bytes) {
  if (bytes == content_.Bytes()) return;
  content_.SetBytes(bytes);
  setText(content_.Text());
}

void TEdit::FollowText(const QString& text) {
  if (content_.Change(text, cursorPosition())) return;
  // A change that went round the validator (a QLineEdit call from code) and
  // that the bytes cannot follow is put back.
  setText(content_.Text());
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // QLineEdit selects for Tab, Backtab and shortcuts only; a box here also
  // selects when code gives it the focus. A click places the cursor, and
  // coming back from another window or a popup keeps the selection.
  if (event->reason() == Qt::OtherFocusReason) selectAll();
}
