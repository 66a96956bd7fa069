#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

// The application object: the title that captions every error box, the
// program icon, and the one point through which every event handler of the
// window runs. An exception that leaves a handler ends that handler, is
// shown in the error box, and the program goes on; Qt never sees it.
class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);

  // The title is kept apart from Qt's display name, which Qt would append
  // to every window caption.
  static QString Title();
  static void SetTitle(const QString& title);

  // Runs one event handler and shows whatever it throws.
  static void Dispatch(const std::function<void()>& handler) noexcept;
  // Shows an exception in the error box: its message, or a message of our
  // own for a lack of memory and for exceptions from outside the program.
  static void ShowException(std::exception_ptr error) noexcept;

  bool notify(QObject* receiver, QEvent* event) override;
};
