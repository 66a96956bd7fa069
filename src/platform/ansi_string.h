#pragma once

#include <string>

// The program's text type: 8-bit strings in code page 932. Lengths and
// positions count bytes; nothing here knows about characters.
using AnsiString = std::string;
