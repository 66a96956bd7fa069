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

// Which characters an append escapes: all five XML ones, or only those
// that HTML needs.
enum class Escape { Xml, Html };

// Appends one character, escaped.
void AppendEscaped(std::string& out, char32_t c, Escape escape) {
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
      if (escape == Escape::Html) break;
      out += "&quot;";
      return;
    case '\'':
      if (escape == Escape::Html) break;
      out += "&apos;";
      return;
    default:
      break;
  }
  // XML 1.0 allows tab, LF and CR below 0x20; the problem reader never
  // leaves LF or CR in a line, so a tab is the only one that can come. DEL
  // is allowed but shows as nothing: it gets the mark the page shows too.
  if ((c < 0x20 && c != '\t') || c == 0x7F || c == 0xFFFE || c == 0xFFFF) c = cp932::InvalidMark;
  AppendCodePoint(out, c);
}

// An ASCII character that needs no escape and no replacement.
bool IsPlainAscii(unsigned char c, Escape escape) {
  if (c >= 0x7F || (c < 0x20 && c != '\t') || c == '&' || c == '<' || c == '>') return false;
  return escape == Escape::Html || (c != '"' && c != '\'');
}

void AppendCp932(std::string& out, std::string_view cp932Text, Escape escape) {
  while (!cp932Text.empty()) {
    // Plain ASCII is the same in both: copy such a run at once.
    std::size_t run = 0;
    while (run < cp932Text.size() &&
           IsPlainAscii(static_cast<unsigned char>(cp932Text[run]), escape))
      ++run;
    out.append(cp932Text.substr(0, run));
    cp932Text.remove_prefix(run);
    if (cp932Text.empty()) break;
    const int length = cp932::CharLength(cp932Text);
    AppendEscaped(out, cp932::DecodeChar(cp932Text), escape);
    cp932Text.remove_prefix(static_cast<std::size_t>(length));
  }
}

// Punctuation that closes a sentence or a clause and so follows the word
// before it with no blank.
bool StartsWithClosingPunctuation(std::string_view cp932Text) {
  constexpr std::u16string_view closing =
      u".,!?;:)]\u2019\u201D\u2026\u3001\u3002\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F";
  return !cp932Text.empty() &&
         closing.find(cp932::DecodeChar(cp932Text)) != std::u16string_view::npos;
}

}  // namespace

void AppendText(std::string& out, std::string_view cp932Text) {
  AppendCp932(out, cp932Text, Escape::Xml);
}

void AppendHtml(std::string& out, std::string_view cp932Text) {
  AppendCp932(out, cp932Text, Escape::Html);
}

void AppendUtf8(std::string& out, std::string_view utf8Text) {
  for (char c : utf8Text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      AppendEscaped(out, byte, Escape::Xml);
    else
      out += c;
  }
}

void AppendFrame(std::string& out, std::string_view cp932Start, std::string_view cp932End) {
  const std::string_view start = TrimBlanks(cp932Start);
  const std::string_view end = TrimBlanks(cp932End);
  if (!start.empty()) {
    AppendHtml(out, start);
    out += ' ';
  }
  out += "____";
  if (!end.empty()) {
    if (!StartsWithClosingPunctuation(end)) out += ' ';
    AppendHtml(out, end);
  }
}

}  // namespace xml
