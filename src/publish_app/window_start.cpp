/*
 * Starts the window from the command line. It first makes sure a display seems to be there, and if
 * not it prints a hint towards the check command and returns without building anything. Otherwise
 * it builds the application with its name, Japanese Qt texts and fonts, shows the window, opens
 * the given file if there is one, and runs the event loop until the window closes.
 */
#include "publish_app/window_start.h"

#include <QApplication>
#include <cstdio>

#include "platform/qt_translation.h"
#include "publish_app/exit_status.h"
#include "publish_app/publish_window.h"
#include "ui/window_fonts.h"

namespace {

// Without a display Qt ends with a plug-in trace; say it plainly instead.
bool HasDisplay() {
  // Only presence is tested: a variable naming a display that cannot be reached still passes.
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int RunPublishWindow(int& argc, char** argv, const QString& file) {
  if (!HasDisplay()) {
    std::fputs(
        "quorvel-publish: no display to open the window on (DISPLAY is not set); to check files "
        "without one, use: quorvel-publish check FILE...\n",
        stderr);
    // Nothing was shown or checked, so the exit status says nothing was done.
    return ExitNothingDone;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quorvel-publish"));
  QApplication::setDesktopFileName(QStringLiteral("quorvel-publish"));
  InstallQtJapanese();
  InstallWindowFaceSubstitutes();
  QApplication::setFont(WindowFont(13, false));
  PublishWindow window;
  window.show();
  // An empty name leaves the window open with no set loaded.
  if (!file.isEmpty()) window.OpenSet(file);
  return QApplication::exec();
}
