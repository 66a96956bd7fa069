#include "ui/application_setup.h"

#include <QApplication>
#include <QString>

#include "platform/hint_timing.h"
#include "platform/qt_translation.h"
#include "platform/t_application.h"
#include "ui/pictures/button_picture.h"
#include "ui/window_fonts.h"

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("quorvel"));
  QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("quorvel"));
  InstallQtJapanese();
  TApplication::SetTitle(QStringLiteral("Quorvel ver1.0"));
  QApplication::setWindowIcon(ProgramIcon());
  InstallWindowFaceSubstitutes();
  QApplication::setFont(WindowFont(12, false));
  // QApplication takes ownership of the style, so it is created with new and not deleted here.
  QApplication::setStyle(new THintStyle);
}
