#pragma once

#include <QString>
#include <string_view>

// What the window and the worksheet lay out of one field of a problem. A
// real field is a line or two; a wrong file opened by mistake can make one
// field tens of megabytes, and laying that out freezes the window and the
// printer for minutes. So a field longer than ShownCharacters shows its
// readable start and an ellipsis, and only that start is ever decoded.
inline constexpr qsizetype ShownCharacters = 500;

struct ShownText {
  QString text;
  bool cut = false;  // the field is longer than what `text` holds
};

// The field's bytes (code page 932) as shown: whole, or their start and "…".
ShownText ShownField(std::string_view cp932Text);
