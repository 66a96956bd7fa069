/*
 * Shows error messages through a replaceable presenter kept in a function-local static; when none
 * is set, it falls back to a critical message box over the active window. The text goes through
 * ErrorBoxText and the caption is the application title.
 */
#include "platform/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "platform/error_text.h"
#include "platform/t_application.h"

namespace {

ErrorBoxPresenter& Presenter() {
  static ErrorBoxPresenter presenter;
  return presenter;
}

void ShowMessageBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

void ShowErrorBox(const QString& message) {
  const QString text = ErrorBoxText(message);
  const QString caption = TApplication::Title();
  if (Presenter())
    Presenter()(caption, text);
  else
    ShowMessageBox(caption, text);
}

ErrorBoxPresenter SetErrorBoxPresenter(ErrorBoxPresenter presenter) {
  return std::exchange(Presenter(), std::move(presenter));
}
