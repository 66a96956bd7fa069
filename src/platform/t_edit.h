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
// was away; a box that held the focus when the window was left keeps its
// selection on the way back.
//
// Qt lays out and shapes a box's whole line on every change, which for a
// line of megabytes takes seconds per key and gigabytes. A line longer than
// EditableChars characters (only a file can bring one: typing or pasting
// past it is refused) is therefore kept whole but shown only up to there,
// read-only; its bytes come back exactly as they were given.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  static constexpr qsizetype EditableChars = 65536;

  AnsiString Text() const { return content_.Bytes(); }
  // Whether the box shows only the start of a line too long to edit.
  bool ShowsPart() const { return showsPart_; }
  // Setting the bytes the box already holds leaves it untouched, selection
  // and cursor included.
  void SetText(const AnsiString& bytes);
  // Gives the box the focus from code. The focus enters at this moment and
  // selects the text the box holds now, also while the window is away
  // behind a dialog: then Qt hands the focus over only when the window
  // comes back, and that hand-over selects nothing more, so a text set in
  // between stays unselected. A box that has the focus already is left as
  // it is.
  void TakeFocus();

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void FollowText(const QString& text);
  void ShowContent();

  Cp932EditText content_;
  bool heldFocusWhenWindowLeft_ = false;
  bool enteredWhileAway_ = false;
  bool showsPart_ = false;
};
