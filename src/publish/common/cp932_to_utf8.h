#pragma once

#include <string>
#include <string_view>

// Appends the UTF-8 of code page 932 text to `out`, as
// cp932::Decode(bytes).toUtf8() would make it (a byte that is no character
// becomes U+FFFD), without a QString between: a table of a large set
// converts every field, and ASCII runs, most of the English, are copied as
// they are.
void AppendCp932AsUtf8(std::string_view bytes, std::string& out);
