#include "publish/text_escape.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "publish/control_mark.h"

namespace {

// A character ready to append: its UTF-8 bytes, or its escape.
struct Piece {
  std::array<char, 7> bytes{};
  std::uint8_t size = 0;
};

Piece Utf8(char16_t c) {
  Piece piece;
  auto put = [&](int byte) { piece.bytes[piece.size++] = static_cast<char>(byte); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return piece;
}

Piece Literal(const char* text) {
  Piece piece;
  piece.size = static_cast<std::uint8_t>(std::strlen(text));
  std::memcpy(piece.bytes.data(), text, piece.size);
  return piece;
}

Piece Escaped(char16_t c, WebEscape escape) {
  c = MarkControl(c);
  if (escape == WebEscape::Html) {
    switch (c) {
      case u'&':
        return Literal("&amp;");
      case u'<':
        return Literal("&lt;");
      case u'>':
        return Literal("&gt;");
      case u'"':
        return Literal("&quot;");
      case u'\'':
        return Literal("&#39;");
      default:
        return Utf8(c);
    }
  }
  switch (c) {
    case u'"':
      return Literal("\\\"");
    case u'\\':
      return Literal("\\\\");
    case u'\t':
      return Literal("\\t");
    case u'<':
      return Literal("\\u003c");
    case u'>':
      return Literal("\\u003e");
    case u'&':
      return Literal("\\u0026");
    case u'\u2028':
      return Literal("\\u2028");
    case u'\u2029':
      return Literal("\\u2029");
    default:
      return Utf8(c);
  }
}

// Every single byte and every lead-trail pair of code page 932, converted
// once for each kind of escape: a page holds millions of characters.
struct Table {
  std::array<Piece, 256> single;
  // By the lead byte's row << 8 | trail; size 0: no character. Only lead
  // bytes have a row, so the table is a quarter of every byte pair's.
  std::vector<Piece> pair;
  std::array<std::uint8_t, 256> leadRow{};
  std::array<bool, 256> plain{};  // ASCII that goes out unchanged

  explicit Table(WebEscape escape) {
    std::size_t rows = 0;
    for (int lead = 0; lead < 256; ++lead)
      if (cp932::IsLeadByte(static_cast<unsigned char>(lead)))
        leadRow[static_cast<std::size_t>(lead)] = static_cast<std::uint8_t>(rows++);
    pair.resize(rows << 8);
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      single[static_cast<std::size_t>(b)] =
          Escaped(cp932::DecodeChar(std::string_view(&byte, 1)), escape);
      const Piece& piece = single[static_cast<std::size_t>(b)];
      plain[static_cast<std::size_t>(b)] = b < 0x80 && piece.size == 1 && piece.bytes[0] == byte;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0; trail < 256; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        if (cp932::CharLength(std::string_view(in, 2)) != 2) continue;
        pair[std::size_t{leadRow[static_cast<std::size_t>(lead)]} << 8 |
             static_cast<std::size_t>(trail)] =
            Escaped(cp932::DecodeChar(std::string_view(in, 2)), escape);
      }
    }
  }
};

const Table& TableFor(WebEscape escape) {
  static const Table html(WebEscape::Html);
  static const Table json(WebEscape::JsonString);
  return escape == WebEscape::Html ? html : json;
}

bool IsBlankAt(std::string_view text, std::size_t at, int length) {
  if (length == 1) return text[at] == ' ';
  return static_cast<unsigned char>(text[at]) == 0x81 &&
         static_cast<unsigned char>(text[at + 1]) == 0x40;
}

}  // namespace

void AppendWebText(std::string& out, std::string_view cp932Text, WebEscape escape) {
  const Table& table = TableFor(escape);
  const char* at = cp932Text.data();
  const char* const end = at + cp932Text.size();
  while (at < end) {
    // Runs of plain ASCII go out in one piece.
    const char* run = at;
    while (run < end && table.plain[static_cast<unsigned char>(*run)]) ++run;
    if (run > at) {
      out.append(at, static_cast<std::size_t>(run - at));
      at = run;
      if (at == end) break;
    }
    const auto first = static_cast<unsigned char>(*at);
    const Piece* piece = &table.single[first];
    std::size_t length = 1;
    if (cp932::IsLeadByte(first) && at + 1 < end) {
      const Piece& pair =
          table.pair[std::size_t{table.leadRow[first]} << 8 | static_cast<unsigned char>(at[1])];
      if (pair.size != 0) {
        piece = &pair;
        length = 2;
      }
    }
    out.append(piece->bytes.data(), piece->size);
    at += length;
  }
}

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
