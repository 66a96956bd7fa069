/*
 * Turns code page 932 text into UTF-8 that is escaped for HTML text or for a JSON string, one
 * character at a time, and trims ASCII and full-width blanks at character boundaries.
 * AppendWebText decodes each character and passes it to AppendEscaped. AppendEscaped turns control
 * characters into the invalid mark, writes the escape for its kind, or falls back to AppendUtf8.
 */
#include "publish/web_text.h"

#include "platform/cp932.h"

namespace {

void AppendUtf8(std::string& out, char16_t c) {
  // One to three bytes by range. For example, U+00E9 gives C3 A9 and U+3042 gives E3 81 82.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendHex4(std::string& out, char16_t c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(c >> shift) & 0xF];
}

void AppendEscaped(std::string& out, char16_t c, WebEscape escape) {
  // Tab survives this step (raw in HTML, \t in JSON). Every other C0 control and DEL becomes the
  // invalid mark before either escape runs.
  if ((c < 0x20 && c != u'\t') || c == 0x7F) c = cp932::InvalidMark;
  if (escape == WebEscape::Html) {
    switch (c) {
      case u'&':
        out += "&amp;";
        return;
      case u'<':
        out += "&lt;";
        return;
      case u'>':
        out += "&gt;";
        return;
      case u'"':
        out += "&quot;";
        return;
      case u'\'':
        out += "&#39;";
        return;
      default:
        AppendUtf8(out, c);
        return;
    }
  }
  switch (c) {
    case u'"':
      out += "\\\"";
      return;
    case u'\\':
      out += "\\\\";
      return;
    case u'\t':
      out += "\\t";
      return;
    case u'<':
    case u'>':
    case u'&':
    case u'\u2028':
    case u'\u2029':
      AppendHex4(out, c);
      return;
    default:
      AppendUtf8(out, c);
      return;
  }
}

bool IsBlankAt(std::string_view text, std::size_t at, int length) {
  // A one-byte character is blank only as ' '. A two-byte one is blank only as 0x81 0x40, the
  // full-width space.
  if (length == 1) return text[at] == ' ';
  return static_cast<unsigned char>(text[at]) == 0x81 &&
         static_cast<unsigned char>(text[at + 1]) == 0x40;
}

}  // namespace

void AppendWebText(std::string& out, std::string_view cp932Text, WebEscape escape) {
  while (!cp932Text.empty()) {
    const auto first = static_cast<unsigned char>(cp932Text.front());
    // Plain ASCII needs no table.
    if (first >= 0x20 && first < 0x7F) {
      AppendEscaped(out, static_cast<char16_t>(first), escape);
      cp932Text.remove_prefix(1);
      continue;
    }
    // Advancing by CharLength keeps a two-byte character together, so its trail byte is never read
    // as a character of its own.
    const int length = cp932::CharLength(cp932Text);
    AppendEscaped(out, cp932::DecodeChar(cp932Text), escape);
    cp932Text.remove_prefix(static_cast<std::size_t>(length));
  }
}

std::string_view TrimBlanks(std::string_view cp932Text) {
  std::size_t begin = 0;
  std::size_t end = 0;  // just past the last character that is no blank
  bool seen = false;
  for (std::size_t at = 0; at < cp932Text.size();) {
    const int length = cp932::CharLength(cp932Text.substr(at));
    if (!IsBlankAt(cp932Text, at, length)) {
      if (!seen) begin = at;
      seen = true;
      end = at + static_cast<std::size_t>(length);
    }
    at += static_cast<std::size_t>(length);
  }
  return seen ? cp932Text.substr(begin, end - begin) : std::string_view();
}
