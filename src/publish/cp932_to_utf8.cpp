#include "publish/cp932_to_utf8.h"

#include <algorithm>

#include "platform/cp932.h"

namespace {

// Whether code page 932 reads every ASCII byte as itself, which iconv's
// table says; asked once.
bool AsciiIsItself() {
  static const bool same = [] {
    for (int b = 1; b < 0x80; ++b) {
      const char c = static_cast<char>(b);
      if (cp932::DecodeChar(std::string_view(&c, 1)) != static_cast<char16_t>(b)) return false;
    }
    return true;
  }();
  return same;
}

void AppendUnit(char16_t unit, std::string& out) {
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

}  // namespace

void AppendCp932AsUtf8(std::string_view bytes, std::string& out) {
  // No character of code page 932 lies beyond the basic plane, and none
  // takes more than three bytes of UTF-8 for its two.
  out.reserve(out.size() + bytes.size() + bytes.size() / 2 + 1);
  const bool ascii = AsciiIsItself();
  while (!bytes.empty()) {
    if (ascii && static_cast<unsigned char>(bytes.front()) < 0x80) {
      const auto run = static_cast<std::size_t>(
          std::find_if(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
          bytes.begin());
      out.append(bytes.substr(0, run));
      bytes.remove_prefix(run);
      continue;
    }
    const int length = cp932::CharLength(bytes);
    AppendUnit(cp932::DecodeChar(bytes), out);
    bytes.remove_prefix(static_cast<std::size_t>(length));
  }
}
