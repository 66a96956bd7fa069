#include "publish/common/text_escape.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/cp932.h"
#include "publish/common/control_mark.h"

namespace {

constexpr std::size_t kForms = 4;

// The one table of escapes: each character that some form escapes, and
// what each form writes for it (null: the character as it is). Columns in
// the order of Escape.
struct EscapeRow {
  char16_t character;
  std::array<const char*, kForms> written;
};
constexpr EscapeRow kEscapes[] = {
    //            Html        HtmlCdata  Xml         JsonString
    {u'&', {"&amp;", "&amp;", "&amp;", "\\u0026"}},
    {u'<', {"&lt;", "&lt;", "&lt;", "\\u003c"}},
    {u'>', {"&gt;", "&gt;", "&gt;", "\\u003e"}},
    {u'"', {"&quot;", nullptr, "&quot;", "\\\""}},
    {u'\'', {"&#39;", nullptr, "&apos;", nullptr}},
    {u'\\', {nullptr, nullptr, nullptr, "\\\\"}},
    {u'\t', {nullptr, nullptr, nullptr, "\\t"}},
    {u'\u2028', {nullptr, nullptr, nullptr, "\\u2028"}},
    {u'\u2029', {nullptr, nullptr, nullptr, "\\u2029"}},
};

// A character ready to append: its UTF-8 bytes, or its escape.
struct Piece {
  std::array<char, 7> bytes{};
  std::uint8_t size = 0;
};
// Written whole, spare bytes and all, into room made for them.
constexpr std::size_t kPieceRoom = sizeof(Piece::bytes);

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

Piece Escaped(char16_t c, Escape form) {
  for (const EscapeRow& row : kEscapes) {
    if (row.character != c) continue;
    const char* written = row.written[static_cast<std::size_t>(form)];
    if (written == nullptr) break;
    Piece piece;
    piece.size = static_cast<std::uint8_t>(std::strlen(written));
    std::memcpy(piece.bytes.data(), written, piece.size);
    return piece;
  }
  // Tab escaped above for JSON, kept elsewhere; every other control marked.
  c = MarkControl(c);
  if (c == 0xFFFE || c == 0xFFFF) c = cp932::InvalidMark;
  return Utf8(c);
}

// Every single byte and every lead-trail pair of code page 932, written
// once for a form: a page holds millions of characters.
struct Forms {
  std::array<Piece, 256> single;
  // By the lead byte's row << 8 | trail; size 0: no character. Only lead
  // bytes have a row, so the table is a quarter of every byte pair's.
  std::vector<Piece> pair;
  std::array<std::uint8_t, 256> leadRow{};
  std::array<bool, 256> plain{};  // ASCII that goes out unchanged

  explicit Forms(Escape form) {
    std::size_t rows = 0;
    for (int lead = 0; lead < 256; ++lead)
      if (cp932::IsLeadByte(static_cast<unsigned char>(lead)))
        leadRow[static_cast<std::size_t>(lead)] = static_cast<std::uint8_t>(rows++);
    pair.resize(rows << 8);
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      Piece& piece = single[static_cast<std::size_t>(b)];
      piece = Escaped(cp932::DecodeChar(std::string_view(&byte, 1)), form);
      plain[static_cast<std::size_t>(b)] = b < 0x80 && piece.size == 1 && piece.bytes[0] == byte;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0; trail < 256; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        if (cp932::CharLength(std::string_view(in, 2)) != 2) continue;
        pair[std::size_t{leadRow[static_cast<std::size_t>(lead)]} << 8 |
             static_cast<std::size_t>(trail)] =
            Escaped(cp932::DecodeChar(std::string_view(in, 2)), form);
      }
    }
  }
};

const Forms& FormsFor(Escape form) {
  static const Forms html(Escape::Html);
  static const Forms cdata(Escape::HtmlCdata);
  static const Forms xml(Escape::Xml);
  static const Forms json(Escape::JsonString);
  switch (form) {
    case Escape::Html:
      return html;
    case Escape::HtmlCdata:
      return cdata;
    case Escape::Xml:
      return xml;
    case Escape::JsonString:
      break;
  }
  return json;
}

}  // namespace

// Written straight into room made at the end of `out`: no byte grows past
// six ("&quot;", "\u0026"), and the room is cut back to
// what was written.
void AppendEscaped(std::string& out, std::string_view cp932Text, Escape form) {
  if (cp932Text.empty()) return;
  const Forms& forms = FormsFor(form);
  const std::size_t old = out.size();
  out.resize(old + cp932Text.size() * 6 + kPieceRoom);
  char* to = out.data() + old;
  const auto* at = reinterpret_cast<const unsigned char*>(cp932Text.data());
  const unsigned char* const end = at + cp932Text.size();
  while (at < end) {
    // Runs of plain ASCII go out in one piece.
    const unsigned char* run = at;
    while (run < end && forms.plain[*run]) ++run;
    if (run != at) {
      std::memcpy(to, at, static_cast<std::size_t>(run - at));
      to += run - at;
      at = run;
      if (at == end) break;
    }
    const Piece* piece = &forms.single[*at];
    std::size_t length = 1;
    if (cp932::IsLeadByte(*at) && at + 1 < end) {
      const Piece& pair = forms.pair[std::size_t{forms.leadRow[*at]} << 8 | at[1]];
      if (pair.size != 0) {
        piece = &pair;
        length = 2;
      }
    }
    std::memcpy(to, piece->bytes.data(), kPieceRoom);
    to += piece->size;
    at += length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void AppendEscapedUtf8(std::string& out, std::string_view utf8Text, Escape form) {
  for (std::size_t at = 0; at < utf8Text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(utf8Text[at]);
    char16_t c = byte;
    // U+2028 and U+2029 (E2 80 A8/A9) are the only characters past ASCII
    // that a form escapes; every other byte past ASCII goes out as it is.
    if (byte == 0xE2 && utf8Text.substr(at + 1, 2) == "\x80\xA8") {
      c = u'\u2028';
    } else if (byte == 0xE2 && utf8Text.substr(at + 1, 2) == "\x80\xA9") {
      c = u'\u2029';
    } else if (byte >= 0x80) {
      out += utf8Text[at];
      continue;
    }
    if (c >= 0x80) at += 2;
    const Piece piece = Escaped(c, form);
    out.append(piece.bytes.data(), piece.size);
  }
}
