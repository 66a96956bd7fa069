#pragma once

#include <QString>

#include "platform/exceptions.h"

// Why the file at `path` cannot be read, as the system says it ("No such
// file or directory", "Permission denied", "Is a directory"); the reader's
// own message only says that it cannot. Falls back on that message.
QString ReadFailureReason(const QString& path, const Exception& error);
