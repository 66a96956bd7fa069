#include "publish/output/output_text.h"

#include "platform/cp932.h"
#include "publish/common/text_escape.h"

namespace {

bool IsBlankAt(std::string_view text, std::size_t at, int length) {
  if (length == 1) return text[at] == ' ';
  return static_cast<unsigned char>(text[at]) == 0x81 &&
         static_cast<unsigned char>(text[at + 1]) == 0x40;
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

std::string_view TrimBlanks(std::string_view cp932Text) {
  // Most texts start and end with no blank: a text whose first byte is no
  // blank's and whose last byte is neither ' ' nor the 0x40 that ends the
  // full-width blank needs no walk by characters.
  if (!cp932Text.empty()) {
    const auto first = static_cast<unsigned char>(cp932Text.front());
    const char last = cp932Text.back();
    if (first != ' ' && first != 0x81 && last != ' ' && last != '\x40') return cp932Text;
  }
  std::size_t begin = 0;
  std::size_t end = 0;  // just past the last character that is no blank
  bool seen = false;
  for (std::size_t at = 0; at < cp932Text.size();) {
    const auto first = static_cast<unsigned char>(cp932Text[at]);
    const int length = first < 0x80 ? 1 : cp932::CharLength(cp932Text.substr(at));
    if (!IsBlankAt(cp932Text, at, length)) {
      if (!seen) begin = at;
      seen = true;
      end = at + static_cast<std::size_t>(length);
    }
    at += static_cast<std::size_t>(length);
  }
  return seen ? cp932Text.substr(begin, end - begin) : std::string_view();
}

std::string_view TitleOrFallback(std::string_view cp932Title) {
  const std::string_view title = TrimBlanks(cp932Title);
  return title.empty() ? std::string_view("\x96\xe2\x91\xe8\x8f\x57") : title;
}

void AppendFrame(std::string& out, std::string_view cp932Start, std::string_view cp932End,
                 std::string_view gaps) {
  const std::string_view start = TrimBlanks(cp932Start);
  const std::string_view end = TrimBlanks(cp932End);
  if (!start.empty()) {
    AppendEscaped(out, start, Escape::HtmlCdata);
    out += ' ';
  }
  out += gaps;
  if (!end.empty()) {
    if (!StartsWithClosingPunctuation(end)) out += ' ';
    AppendEscaped(out, end, Escape::HtmlCdata);
  }
}
