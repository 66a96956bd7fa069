#pragma once

#include <QString>
#include <string_view>

#include "platform/ansi_string.h"

// Paths are kept as the file system names them, as bytes; Qt's file
// dialogs and messages take them as QString. These two convert between the
// two in the file system's encoding.
QString PathToQString(std::string_view path);
AnsiString PathFromQString(const QString& path);
