#include "platform/t_edit.h"

#include <QFocusEvent>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace {

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; }

// A box holds one line, which is one line of the problem file: text brought
// in with a line break (pasted from a multi-line source) keeps only what
// stands before its first break, so no box ever holds a line break.
void KeepFirstLineOfInsertion(const QString& old, QString& input, int& pos) {
  if (std::none_of(input.cbegin(), input.cend(), IsLineBreak)) return;
  qsizetype prefix = 0;
  const qsizetype shorter = std::min(old.size(), input.size());
  while (prefix < shorter && old[prefix] == input[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix])
    ++suffix;
  const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
  const auto cut = std::find_if(inserted.cbegin(), inserted.cend(), IsLineBreak);
  if (cut == inserted.cend()) return;
  const qsizetype kept = cut - inserted.cbegin();
  input = input.left(prefix) + inserted.left(kept) + input.right(suffix);
  pos = static_cast<int>(prefix + kept);
}

// Lets through only the changes the box's bytes can follow, up to the
// length a box edits.
class Cp932Validator : public QValidator {
 public:
  Cp932Validator(const TEdit& box, const Cp932EditText& content, QObject* parent)
      : QValidator(parent), box_(box), content_(content) {}

  State validate(QString& input, int& pos) const override {
    // A read-only part of a long line takes no edits; the box shows it.
    if (box_.ShowsPart()) return Acceptable;
    KeepFirstLineOfInsertion(content_.Text(), input, pos);
    if (input.size() > TEdit::EditableChars) return Invalid;
    return content_.Accepts(input, pos) ? Acceptable : Invalid;
  }

 private:
  const TEdit& box_;
  const Cp932EditText& content_;
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());
  setValidator(new Cp932Validator(*this, content_, this));
  connect(this, &QLineEdit::textChanged, this, &TEdit::FollowText);
}

void TEdit::SetText(const AnsiString& bytes) {
  if (bytes == content_.Bytes()) return;
  content_.SetBytes(bytes);
  ShowContent();
}

void TEdit::ShowContent() {
  showsPart_ = content_.Text().size() > EditableChars;
  setReadOnly(showsPart_);
  setText(showsPart_ ? content_.Text().first(EditableChars) : content_.Text());
}

void TEdit::FollowText(const QString& text) {
  // The part shown of a long line changes only with SetText.
  if (showsPart_) return;
  if (content_.Change(text, cursorPosition())) return;
  // A change that went round the validator (a QLineEdit call from code) and
  // that the bytes cannot follow is put back.
  setText(content_.Text());
}

void TEdit::TakeFocus() {
  QWidget* form = window();
  const bool away = !form->isActiveWindow() && form->focusWidget() != this;
  setFocus(Qt::OtherFocusReason);
  if (!away) return;
  selectAll();
  enteredWhileAway_ = true;
}

bool TEdit::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate) {
    heldFocusWhenWindowLeft_ = window()->focusWidget() == this;
    enteredWhileAway_ = false;
  }
  return QLineEdit::event(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // QLineEdit selects for Tab, Backtab and shortcuts only. A click places
  // the cursor, and coming back from the box's own popup keeps the
  // selection. When the window becomes active the focus enters this box
  // unless the box held it when the window was left, or already entered
  // through TakeFocus while the window was away: a focus given otherwise
  // while a dialog or the error box was up only arrives now.
  switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
      break;
    case Qt::ActiveWindowFocusReason:
      if (!heldFocusWhenWindowLeft_ && !enteredWhileAway_) selectAll();
      enteredWhileAway_ = false;
      break;
    default:
      selectAll();
  }
}
