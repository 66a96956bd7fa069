/*
 * Converts between code page 932 bytes and Qt's UTF-16 text with iconv. Decoding reads a table
 * that iconv fills on first use, covering each non-lead byte and each lead and trail pair.
 * Encoding goes through a per-thread iconv handle. CharLength and DecodeChar run the same pair
 * test, so Decode moves one byte past a lead byte with no valid trail.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cp932 {
namespace {

// Owns one iconv descriptor; copies are deleted so that only one destructor closes it.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("iconv has no code page 932 converter");
  }
  ~Iconv() { iconv_close(handle_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts all of in; false when iconv refuses part of it.
  bool Convert(const char* in, std::size_t size, std::string& out) {
    // Resets the shift state, so an earlier failed call leaves nothing behind.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    out.resize(size * 4 + 8);
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = size;
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
    // An error or any unread input fails the whole call; callers never get a partial result.
    if (rc == static_cast<std::size_t>(-1) || srcLeft != 0) return false;
    out.resize(out.size() - dstLeft);
    return true;
  }

 private:
  iconv_t handle_;
};

// The decoding of every single byte and every byte pair, read off iconv
// once: 0 marks a byte or pair that is no character.
struct DecodeTable {
  std::array<char16_t, 256> single{};
  std::vector<char16_t> pair = std::vector<char16_t>(65536, 0);

  DecodeTable() {
    Iconv conv("UTF-16LE", "CP932");
    std::string out;
    auto decode = [&](const char* in, std::size_t size) -> char16_t {
      // Any result other than one UTF-16 unit counts as no character and reads as 0.
      if (!conv.Convert(in, size, out) || out.size() != 2) return 0;
      return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                   (static_cast<unsigned char>(out[1]) << 8));
    };
    for (int b = 0; b < 256; ++b) {
      // A lead byte alone is no character, so its single entry stays 0.
      if (IsLeadByte(static_cast<unsigned char>(b))) continue;
      const char c = static_cast<char>(b);
      // Byte 0 is stored as 0, the same value as "no character", so DecodeChar handles it before
      // it reads the table.
      single[static_cast<std::size_t>(b)] = b == 0 ? u'\0' : decode(&c, 1);
    }
    for (int lead = 0; lead < 256; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      // Pairs whose trail lies outside 0x40 to 0xFC keep 0.
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        pair[static_cast<std::size_t>(lead << 8 | trail)] = decode(in, 2);
      }
    }
  }
};

const DecodeTable& Table() {
  static const DecodeTable table;
  return table;
}

char16_t PairAt(std::string_view bytes) {
  // A lead byte at the very end has no pair and reads as 0.
  if (bytes.size() < 2) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const auto trail = static_cast<unsigned char>(bytes[1]);
  return Table().pair[static_cast<std::size_t>(lead << 8 | trail)];
}

}  // namespace

static_assert(std::endian::native == std::endian::little, "QChar data is read as UTF-16LE");

int CharLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto first = static_cast<unsigned char>(bytes[0]);
  // A lead byte followed by 0x20 gives pair 0 and length 1, so the 0x20 is decoded as a character
  // of its own.
  if (IsLeadByte(first) && PairAt(bytes) != 0) return 2;
  return 1;
}

char16_t DecodeChar(std::string_view bytes) {
  if (bytes.empty()) return InvalidMark;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (IsLeadByte(first)) {
    const char16_t c = PairAt(bytes);
    return c != 0 ? c : InvalidMark;
  }
  if (first == 0) return u'\0';
  const char16_t c = Table().single[first];
  return c != 0 ? c : InvalidMark;
}

QString Decode(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  while (!bytes.empty()) {
    const int length = CharLength(bytes);
    text.append(QChar(DecodeChar(bytes)));
    bytes.remove_prefix(static_cast<std::size_t>(length));
  }
  return text;
}

std::optional<AnsiString> Encode(QStringView text) {
  // Refuses the mark that Decode writes for bytes it cannot read, so those bytes never come back
  // re-encoded as that mark.
  if (text.contains(QChar(InvalidMark))) return std::nullopt;
  // iconv handles keep state, so each thread opens its own handle on its first call.
  thread_local Iconv conv("CP932", "UTF-16LE");
  AnsiString out;
  // QChar is UTF-16 in host order, which is little-endian on every target.
  if (!conv.Convert(reinterpret_cast<const char*>(text.utf16()),
                    static_cast<std::size_t>(text.size()) * 2, out))
    return std::nullopt;
  return out;
}

AnsiString FromUnicode(QStringView text) {
  std::optional<AnsiString> bytes = Encode(text);
  // Throws rather than returning an empty string, so empty text stays apart from a failure.
  if (!bytes) throw std::invalid_argument("text outside code page 932");
  return *bytes;
}

}  // namespace cp932
