/*
 * Routes each exception from an event handler, whether run through Dispatch or delivered by Qt
 * through notify, to ShowException, which picks a message by the exception's type and shows it.
 * The title sits in a function-local static, so Title and SetTitle work before any application
 * object exists.
 */
#include "platform/t_application.h"

#include <new>

#include "platform/error_box.h"
#include "platform/exceptions.h"

namespace {

QString& TitleStore() {
  static QString title;
  return title;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString TApplication::Title() { return TitleStore(); }

void TApplication::SetTitle(const QString& title) { TitleStore() = title; }

void TApplication::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

void TApplication::ShowException(std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      ShowErrorBox(e.Message());
    } catch (const std::bad_alloc&) {
      ShowErrorBox(EOutOfMemory().Message());
    } catch (const std::exception& e) {
      ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
      ShowErrorBox(QStringLiteral("予期しないエラーが発生しました"));
    }
  } catch (...) {
    // Nothing more can be told when the error box itself fails.
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    // The event counts as not handled once its handler has thrown.
    return false;
  }
}
