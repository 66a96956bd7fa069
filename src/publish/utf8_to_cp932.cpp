#include "publish/utf8_to_cp932.h"

#include <QChar>
#include <QStringView>
#include <cstring>
#include <optional>

#include "platform/cp932.h"
#include "publish/byte_words.h"

Utf8ToCp932::Utf8ToCp932() = default;
Utf8ToCp932::~Utf8ToCp932() = default;

const Utf8ToCp932::Block& Utf8ToCp932::BlockOf(std::uint32_t code) {
  std::unique_ptr<Block>& block = blocks_[code >> 8];
  if (block) return *block;
  block = std::make_unique<Block>();
  const std::uint32_t first = code & ~0xFFU;
  for (std::uint32_t c = first; c < first + 256; ++c) {
    // Surrogates are no characters, and a byte-order mark is left to the
    // slow way, which knows what to make of one.
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF) continue;
    const char16_t unit = static_cast<char16_t>(c);
    const std::optional<std::string> bytes = cp932::Encode(QStringView(&unit, 1));
    if (!bytes || bytes->empty() || bytes->size() > 2) continue;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>((*bytes)[k]); };
    const std::uint32_t packed =
        bytes->size() == 2 ? 2U << 24 | std::uint32_t{byte(1)} << 8 | byte(0) : 1U << 24 | byte(0);
    (*block)[c & 0xFFU] = packed;
  }
  return *block;
}

bool Utf8ToCp932::Append(std::string_view utf8, std::string& out) {
  const std::size_t mark = out.size();
  out.resize(mark + utf8.size());
  const std::optional<std::size_t> written = Write(utf8, out.data() + mark);
  out.resize(mark + written.value_or(0));
  return written.has_value();
}

std::optional<std::size_t> Utf8ToCp932::Write(std::string_view utf8, char* const out) {
  char* to = out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  while (p < end) {
    // Runs of three-byte sequences, the kana and kanji of Japanese text,
    // with one load and one test for the three bytes of each.
    if constexpr (byte_words::WordsInOrder) {
      while (end - p >= 4) {
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x00C0C0F0U) != 0x008080E0U) break;
        const std::uint32_t code =
            (word & 0x0FU) << 12 | (word & 0x3F00U) >> 2 | ((word >> 16) & 0x3FU);
        if (code < 0x800) return std::nullopt;  // overlong
        const Block* block = blocks_[code >> 8].get();
        if (block == nullptr) block = &BlockOf(code);
        const std::uint32_t packed = (*block)[code & 0xFFU];
        if (packed == 0) return std::nullopt;
        to[0] = static_cast<char>(packed & 0xFFU);
        to[1] = static_cast<char>((packed >> 8) & 0xFFU);
        to += packed >> 24;
        p += 3;
      }
      if (p == end) break;
    }
    const unsigned char b = *p;
    if (b < 0x80) {
      *to++ = static_cast<char>(b);
      ++p;
      continue;
    }
    std::uint32_t code = 0;
    if ((b & 0xF0U) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      code = (b & 0x0FU) << 12 | (p[1] & 0x3FU) << 6 | (p[2] & 0x3FU);
      if (code < 0x800) return std::nullopt;  // overlong
      p += 3;
    } else if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
      code = (b & 0x1FU) << 6 | (p[1] & 0x3FU);
      p += 2;
    } else {
      return std::nullopt;  // beyond the basic plane, or no UTF-8
    }
    const Block* block = blocks_[code >> 8].get();
    if (block == nullptr) block = &BlockOf(code);
    const std::uint32_t packed = (*block)[code & 0xFFU];
    if (packed == 0) return std::nullopt;
    // Both bytes are stored even for one: the sequence just read took at
    // least two, so the second still falls in the room.
    to[0] = static_cast<char>(packed & 0xFFU);
    to[1] = static_cast<char>((packed >> 8) & 0xFFU);
    to += packed >> 24;
  }
  return static_cast<std::size_t>(to - out);
}
