#pragma once

#include <QLineEdit>

#include "platform/ansi_string.h"
#include "platform/cp932_edit_text.h"

class QFocusEvent;

// A single-line edit box that gives and takes code page 932 bytes.
//
// Bytes the user did not edit come back exactly as they were given; a
// character code page 932 cannot hold is refused as it is typed, pasted or
// dropped, so the box never holds text that no problem file could store.
// The box selects all its text when the focus enters it other than by the
// mouse (AutoSelect), and has no length limit. The focus entering includes
// the window coming back active with the focus moved to this box while it
// was away (by a command behind a dialog); a box that held the focus when
// the window was left keeps its selection on the way back.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  AnsiString Text() const { return content_.Bytes(); }
  // Setting the bytes the box already holds leaves it untouched, selection
  // and cursor included.
  void SetText(const AnsiString& bytes);

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void FollowText(const QString& text);

  Cp932EditText content_;
  bool heldFocusWhenWindowLeft_ = false;
};
