#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "platform/ansi_string.h"

// Code page 932 (Shift_JIS as Windows has it), through glibc's iconv.
namespace cp932 {

// The lead-byte ranges of code page 932: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Shown in place of a byte that is no character of code page 932.
inline constexpr char16_t InvalidMark = u'\uFFFD';

// Length in bytes of the character that starts at bytes[0] (1 or 2); a
// byte that begins no valid character counts as one byte of its own.
int CharLength(std::string_view bytes);

// The character that starts at bytes[0], decoded; InvalidMark when the
// bytes there are no valid character (a lone or unassigned byte, a lead
// byte without its trail byte).
char16_t DecodeChar(std::string_view bytes);

// Decodes text; every invalid byte becomes one InvalidMark.
QString Decode(std::string_view bytes);

// Encodes text, or nothing when a character cannot be held in code page 932
// (InvalidMark included).
std::optional<AnsiString> Encode(QStringView text);

// For the program's own literals, which are all code page 932 text.
AnsiString FromUnicode(QStringView text);

}  // namespace cp932
