#pragma once

#include <QString>

// The text the error box shows for an exception's message: a "." is added
// when the message's last character, taken by its first code page 932
// byte, lies above "." (0x2E). So "...(44)" stays as it is while a message
// that ends in a Japanese character gets its full stop.
QString ErrorBoxText(const QString& message);
