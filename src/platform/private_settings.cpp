#include "platform/private_settings.h"

#include <QDir>
#include <QSettings>

TPrivateSettings::TPrivateSettings()
    : temporary_(QDir::tempPath() + QStringLiteral("/quorvel-settings-XXXXXX")),
      // No folder can be made below /dev/null, so a settings file there is
      // neither written nor read.
      folder_(temporary_.isValid() ? temporary_.path() : QStringLiteral("/dev/null/quorvel")) {
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, folder_);
}
