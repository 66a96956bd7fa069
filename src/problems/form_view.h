#pragma once

#include <QString>

#include "platform/ansi_string.h"

// What the commands see of the main window: the thirteen edit boxes
// (Edit1 to Edit13, by number), the two counter labels, the window caption
// and the keyboard focus. The window implements it over its widgets; tests
// implement it over plain values, so the commands run without widgets.
class FormView {
 public:
  virtual ~FormView() = default;

  virtual AnsiString EditText(int box) const = 0;
  virtual void SetEditText(int box, const AnsiString& text) = 0;
  virtual void SetEditVisible(int box, bool visible) = 0;
  virtual void FocusEdit(int box) = 0;

  virtual void SetLabelCaption(int label, const QString& text) = 0;
  virtual void SetWindowCaption(const QString& text) = 0;
};
