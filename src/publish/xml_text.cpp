#include "publish/xml_text.h"

#include "platform/cp932.h"

namespace xml {
namespace {

void AppendCodePoint(std::string& out, char32_t c) {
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

// Appends one character, escaped.
void AppendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      out += "&apos;";
      return;
    default:
      break;
  }
  // XML 1.0 allows tab, LF and CR below 0x20; the problem reader never
  // leaves LF or CR in a line, so a tab is the only one that can come.
  if ((c < 0x20 && c != '\t') || c == 0xFFFE || c == 0xFFFF) c = cp932::InvalidMark;
  AppendCodePoint(out, c);
}

// An ASCII character that needs no escape and no replacement.
bool IsPlainAscii(unsigned char c) {
  return c < 0x80 && (c >= 0x20 || c == '\t') && c != '&' && c != '<' && c != '>' && c != '"' &&
         c != '\'';
}

}  // namespace

void AppendText(std::string& out, std::string_view cp932Text) {
  while (!cp932Text.empty()) {
    // Plain ASCII is the same in both: copy such a run at once.
    std::size_t run = 0;
    while (run < cp932Text.size() && IsPlainAscii(static_cast<unsigned char>(cp932Text[run])))
      ++run;
    out.append(cp932Text.substr(0, run));
    cp932Text.remove_prefix(run);
    if (cp932Text.empty()) break;
    const int length = cp932::CharLength(cp932Text);
    AppendEscaped(out, cp932::DecodeChar(cp932Text));
    cp932Text.remove_prefix(static_cast<std::size_t>(length));
  }
}

void AppendUtf8(std::string& out, std::string_view utf8Text) {
  for (char c : utf8Text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      AppendEscaped(out, byte);
    else
      out += c;
  }
}

void AppendFrame(std::string& out, std::string_view cp932Start, std::string_view cp932End) {
  const std::string_view start = TrimBlanks(cp932Start);
  const std::string_view end = TrimBlanks(cp932End);
  if (!start.empty()) {
    AppendText(out, start);
    out += ' ';
  }
  out += "____";
  if (!end.empty()) {
    out += ' ';
    AppendText(out, end);
  }
}

}  // namespace xml
