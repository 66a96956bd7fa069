#pragma once

#include <QString>
#include <cstdint>

#include "platform/ansi_string.h"

// The thirteen edit boxes of the main window, numbered as their controls
// Edit1 to Edit13: the title box, the eleven boxes of the problem on show
// in slot order, and the split box.
enum class Box {
  Title = 1,
  Japanese,
  English,
  Choice1,  // to Choice7: Edit4 to Edit10
  Choice2,
  Choice3,
  Choice4,
  Choice5,
  Choice6,
  Choice7,
  SentenceEnd,
  SentenceStart,
  Split,
};

// The box that shows slot `slot` (0 to 10) of the problem on show.
constexpr Box SlotBox(std::int32_t slot) {
  return static_cast<Box>(static_cast<int>(Box::Japanese) + static_cast<int>(slot));
}

// n of the control Edit<n> that shows the box.
constexpr int BoxNumber(Box box) { return static_cast<int>(box); }

// The two counters: the problem number in Label1, the problem count in Label2.
enum class Counter { ProblemNumber = 1, ProblemCount = 2 };

// What the commands see of the main window: the thirteen edit boxes, the
// two counters, the window caption and the keyboard focus. The window
// implements it over its widgets; tests implement it over plain values, so
// the commands run without widgets.
class FormView {
 public:
  virtual ~FormView() = default;

  virtual AnsiString EditText(Box box) const = 0;
  virtual void SetEditText(Box box, const AnsiString& text) = 0;
  virtual void SetEditVisible(Box box, bool visible) = 0;
  virtual void FocusEdit(Box box) = 0;

  virtual void SetCounterCaption(Counter counter, const QString& text) = 0;
  virtual void SetWindowCaption(const QString& text) = 0;
};
