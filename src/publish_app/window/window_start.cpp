#include "publish_app/window/window_start.h"

#include <QApplication>
#include <cstdio>

#include "publish_app/cli/exit_status.h"
#include "publish_app/messages/message_language.h"
#include "publish_app/window/publish_window.h"
#include "ui/window_fonts.h"

namespace {

// Without a display Qt ends with a plug-in trace; say it plainly instead.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int RunPublishWindow(int& argc, char** argv, const QString& file) {
  if (!HasDisplay()) {
    // No window comes up: this is the command line's to say, in the user's language.
    const QCoreApplication refusing(argc, argv);
    InstallUserLanguage();
    std::fputs(QCoreApplication::translate(
                   "WindowStart",
                   "quorvel-publish: no display to open the window on (DISPLAY is not set); to "
                   "check files without one, use: quorvel-publish check FILE...\n")
                   .toUtf8()
                   .constData(),
               stderr);
    return ExitNothingDone;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quorvel-publish"));
  QApplication::setDesktopFileName(QStringLiteral("quorvel-publish"));
  // The window speaks Japanese whatever the locale, the library's texts too.
  InstallPublishJapanese();
  InstallWindowFaceSubstitutes();
  QApplication::setFont(WindowFont(13, false));
  PublishWindow window;
  window.show();
  if (!file.isEmpty()) window.OpenSet(file);
  return QApplication::exec();
}
