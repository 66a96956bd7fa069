#include "publish/common/cp932_to_utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/cp932.h"

namespace {

// Per character of code page 932, its UTF-8: the byte count in the top
// byte, the bytes from the lowest up. Made once from the program's own
// decoder, so both read every byte alike.
class Utf8Table {
 public:
  Utf8Table() : pairs_(std::make_unique<std::uint32_t[]>(65536)) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      singles_[static_cast<std::size_t>(b)] =
          cp932::IsLeadByte(static_cast<unsigned char>(b))
              ? 0
              : Packed(cp932::DecodeChar(std::string_view(&c, 1)));
    }
    for (int lead = 0; lead < 256; ++lead) {
      if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0; trail < 256; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::string_view bytes(in, 2);
        // A pair that is no character leaves its lead byte as one mark.
        pairs_[static_cast<std::size_t>(lead << 8 | trail)] =
            cp932::CharLength(bytes) == 2 ? Packed(cp932::DecodeChar(bytes)) : 0;
      }
    }
    asciiIsItself_ = true;
    for (int b = 0; b < 0x80; ++b)
      asciiIsItself_ &=
          singles_[static_cast<std::size_t>(b)] == (1U << 24 | static_cast<unsigned>(b));
  }

  std::uint32_t Single(unsigned char byte) const { return singles_[byte]; }
  std::uint32_t Pair(unsigned char lead, unsigned char trail) const {
    return pairs_[static_cast<std::size_t>(lead << 8 | trail)];
  }
  static std::uint32_t Mark() { return Packed(cp932::InvalidMark); }
  bool AsciiIsItself() const { return asciiIsItself_; }

 private:
  static std::uint32_t Packed(char16_t unit) {
    if (unit < 0x80) return 1U << 24 | unit;
    if (unit < 0x800)
      return 2U << 24 | static_cast<std::uint32_t>(0x80 | (unit & 0x3F)) << 8 |
             (0xC0 | (unit >> 6));
    return 3U << 24 | static_cast<std::uint32_t>(0x80 | (unit & 0x3F)) << 16 |
           static_cast<std::uint32_t>(0x80 | ((unit >> 6) & 0x3F)) << 8 | (0xE0 | (unit >> 12));
  }

  std::array<std::uint32_t, 256> singles_{};
  std::unique_ptr<std::uint32_t[]> pairs_;
  bool asciiIsItself_ = false;
};

const Utf8Table& Table() {
  static const Utf8Table table;
  return table;
}

}  // namespace

void AppendCp932AsUtf8(std::string_view bytes, std::string& out) {
  const Utf8Table& table = Table();
  out.reserve(out.size() + bytes.size() + bytes.size() / 2);
  // Made in a small buffer on the stack and appended from there, so no
  // byte of `out` is written twice.
  constexpr std::size_t kRoom = 4096;
  char buffer[kRoom + 16];
  char* to = buffer;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  const bool ascii = table.AsciiIsItself();
  const auto put = [&](std::uint32_t packed) {
    const std::uint32_t length = packed >> 24;
    to[0] = static_cast<char>(packed & 0xFFU);
    to[1] = static_cast<char>((packed >> 8) & 0xFFU);
    to[2] = static_cast<char>((packed >> 16) & 0xFFU);
    to += length;
  };
  while (p < end) {
    if (to >= buffer + kRoom) {
      out.append(buffer, static_cast<std::size_t>(to - buffer));
      to = buffer;
    }
    // ASCII, most of the English, eight bytes at a time.
    if (ascii && end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        std::memcpy(to, p, sizeof word);
        p += 8;
        to += 8;
        continue;
      }
    }
    const unsigned char b = *p;
    if (!cp932::IsLeadByte(b)) {
      put(table.Single(b));
      ++p;
      continue;
    }
    const std::uint32_t packed = end - p >= 2 ? table.Pair(b, p[1]) : 0;
    if (packed != 0) {
      put(packed);
      p += 2;
    } else {
      put(Utf8Table::Mark());
      ++p;
    }
  }
  out.append(buffer, static_cast<std::size_t>(to - buffer));
}
