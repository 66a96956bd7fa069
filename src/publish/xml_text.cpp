#include "publish/xml_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "publish/control_mark.h"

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
  c = MarkControl(c);
  if (c == 0xFFFE || c == 0xFFFF) c = cp932::InvalidMark;
  AppendCodePoint(out, c);
}

// An ASCII character that needs no escape and no replacement.
bool IsPlainAscii(unsigned char c, Escape escape) {
  if (c >= 0x7F || (c < 0x20 && c != '\t') || c == '&' || c == '<' || c == '>') return false;
  return escape == Escape::Html || (c != '"' && c != '\'');
}

// Every character's written form, worked out once from the code page's own
// decoding: for each single byte and each byte pair, its UTF-8 bytes (up to
// three, in the low bytes) and their count in the top byte. A count of 0
// marks a pair that is no character (its lead byte then stands alone), and
// kSlow an ASCII byte that is escaped.
constexpr std::uint32_t kSlow = 0xFF;

std::uint32_t Packed(char32_t c, Escape escape) {
  std::string bytes;
  AppendEscaped(bytes, c, escape);
  if (bytes.size() > 3) return kSlow << 24;
  std::uint32_t packed = static_cast<std::uint32_t>(bytes.size()) << 24;
  for (std::size_t k = 0; k < bytes.size(); ++k)
    packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
  return packed;
}

struct WrittenForms {
  std::array<std::uint32_t, 256> single{};
  std::vector<std::uint32_t> pair = std::vector<std::uint32_t>(65536, 0);
  std::array<bool, 256> plain{};

  explicit WrittenForms(Escape escape) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const auto u = static_cast<std::size_t>(b);
      plain[u] = IsPlainAscii(static_cast<unsigned char>(b), escape);
      single[u] = Packed(cp932::DecodeChar(std::string_view(&c, 1)), escape);
      if (!cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const char in[2] = {c, static_cast<char>(trail)};
        const std::string_view both(in, 2);
        if (cp932::CharLength(both) == 2)
          pair[u << 8 | static_cast<std::size_t>(trail)] = Packed(cp932::DecodeChar(both), escape);
      }
    }
  }
};

const WrittenForms& FormsFor(Escape escape) {
  static const WrittenForms xmlForms(Escape::Xml);
  static const WrittenForms htmlForms(Escape::Html);
  return escape == Escape::Xml ? xmlForms : htmlForms;
}

// Written straight into room made at the end of `out`: no character grows
// past six bytes ("&quot;"), and the room is cut back to what was written.
void AppendCp932(std::string& out, std::string_view cp932Text, Escape escape) {
  if (cp932Text.empty()) return;
  const WrittenForms& forms = FormsFor(escape);
  const std::size_t old = out.size();
  out.resize(old + cp932Text.size() * 6);
  char* to = out.data() + old;
  const auto* at = reinterpret_cast<const unsigned char*>(cp932Text.data());
  const unsigned char* const end = at + cp932Text.size();
  while (at < end) {
    // Plain ASCII is the same in both: copy such a run at once.
    const unsigned char* run = at;
    while (run < end && forms.plain[*run]) ++run;
    if (run != at) {
      std::memcpy(to, at, static_cast<std::size_t>(run - at));
      to += run - at;
      at = run;
      if (at == end) break;
    }
    std::uint32_t packed = 0;
    std::size_t length = 1;
    if (cp932::IsLeadByte(*at) && at + 1 < end)
      packed = forms.pair[static_cast<std::size_t>(at[0]) << 8 | at[1]];
    if (packed != 0)
      length = 2;
    else
      packed = forms.single[*at];
    const std::uint32_t count = packed >> 24;
    if (count == kSlow) {
      std::string escaped;
      AppendEscaped(escaped, *at, escape);
      std::memcpy(to, escaped.data(), escaped.size());
      to += escaped.size();
    } else {
      const char bytes[4] = {static_cast<char>(packed), static_cast<char>(packed >> 8),
                             static_cast<char>(packed >> 16), 0};
      std::memcpy(to, bytes, 4);  // the room holds the spare fourth byte
      to += count;
    }
    at += length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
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

void AppendFrame(std::string& out, std::string_view cp932Start, std::string_view cp932End,
                 std::string_view gaps) {
  const std::string_view start = TrimBlanks(cp932Start);
  const std::string_view end = TrimBlanks(cp932End);
  if (!start.empty()) {
    AppendHtml(out, start);
    out += ' ';
  }
  out += gaps;
  if (!end.empty()) {
    if (!StartsWithClosingPunctuation(end)) out += ' ';
    AppendHtml(out, end);
  }
}

}  // namespace xml
