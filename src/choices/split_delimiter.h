#pragma once

#include <cstddef>
#include <string_view>

// The two marks of a split text: "/" ends a phrase, "|" ends the sentence
// end.
inline constexpr char PhraseMark = '/';
inline constexpr char SentenceEndMark = '|';

// Whether the byte at 1-based position `position` of `text` is `mark`
// standing as a character of its own. Position 0 and positions past the end
// never count. The text is code page 932 whatever the locale: a byte is the
// second half of a double-byte character when the run of lead bytes
// (0x81-0x9F, 0xE0-0xFC) directly in front of it has odd length, so the
// 0x7C that ends "ポ" (0x83 0x7C) is no "|".
bool IsMarkAt(std::string_view text, std::ptrdiff_t position, char mark);
