#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QtGlobal>

// The main window's controls by their names in the form; a name that is
// missing ends the test at once.
template <typename T = QWidget>
T* FormControl(const QWidget& form, const char* name) {
  T* control = form.findChild<T*>(QLatin1String(name));
  if (control == nullptr) qFatal("the form has no control %s", name);
  return control;
}

inline QLineEdit* Edit(const QWidget& form, const char* name) {
  return FormControl<QLineEdit>(form, name);
}

inline QLabel* Label(const QWidget& form, const char* name) {
  return FormControl<QLabel>(form, name);
}

inline QAbstractButton* Button(const QWidget& form, const char* name) {
  return FormControl<QAbstractButton>(form, name);
}
