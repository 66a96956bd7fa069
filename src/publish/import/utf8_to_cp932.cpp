#include "publish/import/utf8_to_cp932.h"

#include <QChar>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/cp932.h"
#include "publish/set/byte_words.h"

namespace {

constexpr std::uint32_t kPlane = 0x10000;

// Whether a table entry holds bytes: neither 0 (lacking) nor unknown.
constexpr bool Holds(std::uint32_t packed) { return packed - (1U << 24) < (2U << 24); }

// Two three-byte sequences in the low six bytes of a little-endian word:
// lead bytes 1110xxxx, the others 10xxxxxx.
constexpr std::uint64_t kThreeTwiceMask = 0xC0C0F0C0C0F0ULL;
constexpr std::uint64_t kThreeTwice = 0x8080E08080E0ULL;

// The code points of those two sequences at once, the first in bits 0 to
// 15 and the second in bits 24 to 39: each sequence's last six bits, middle
// six and first four moved into place for both with one shift and mask.
constexpr std::uint64_t CodesOfThreeTwice(std::uint64_t word) {
  return ((word >> 16) & 0x00003F00003FULL) | ((word >> 2) & 0x000FC0000FC0ULL) |
         ((word << 12) & 0x00F00000F000ULL);
}
static_assert(CodesOfThreeTwice(0xBF81E3'8281E3ULL) == (0x307FULL << 24 | 0x3042ULL));

}  // namespace

Utf8ToCp932::Utf8ToCp932() : table_(std::make_unique_for_overwrite<std::uint32_t[]>(kPlane)) {
  std::fill(table_.get(), table_.get() + kPlane, Unknown);
}

Utf8ToCp932::~Utf8ToCp932() = default;

std::uint32_t Utf8ToCp932::Fill(std::uint32_t code) {
  const std::uint32_t first = code & ~0xFFU;
  for (std::uint32_t c = first; c < first + 256; ++c) {
    std::uint32_t& packed = table_[c];
    packed = 0;
    // Surrogates are no characters, and a byte-order mark is left to the
    // slow way, which knows what to make of one.
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF) continue;
    const char16_t unit = static_cast<char16_t>(c);
    const std::optional<std::string> bytes = cp932::Encode(QStringView(&unit, 1));
    if (!bytes || bytes->empty() || bytes->size() > 2) continue;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>((*bytes)[k]); };
    packed =
        bytes->size() == 2 ? 2U << 24 | std::uint32_t{byte(1)} << 8 | byte(0) : 1U << 24 | byte(0);
  }
  return table_[code];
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
  // Both bytes of an entry are stored even for one: a sequence of UTF-8
  // takes at least two, so the second still falls in the room.
  const auto put = [&](std::uint32_t packed) {
    to[0] = static_cast<char>(packed & 0xFFU);
    to[1] = static_cast<char>((packed >> 8) & 0xFFU);
    to += packed >> 24;
  };
  // The code point of the three-byte sequence in the low bytes of `word`.
  const auto three = [](std::uint32_t word) {
    return (word & 0x0FU) << 12 | (word & 0x3F00U) >> 2 | ((word >> 16) & 0x3FU);
  };
  const std::uint32_t* const table = table_.get();
  while (p < end) {
    // Runs of three-byte sequences, the kana and kanji of Japanese text:
    // four at a time with two loads and two tests for their twelve bytes,
    // then two, then one. A character not yet in the table, or lacking, is
    // left to the way below.
    if constexpr (byte_words::WordsInOrder) {
      while (end - p >= 14) {
        const std::uint64_t front = byte_words::Load(reinterpret_cast<const char*>(p));
        const std::uint64_t back = byte_words::Load(reinterpret_cast<const char*>(p + 6));
        if (((front & kThreeTwiceMask) != kThreeTwice) | ((back & kThreeTwiceMask) != kThreeTwice))
          break;
        const std::uint64_t firstTwo = CodesOfThreeTwice(front);
        const std::uint64_t lastTwo = CodesOfThreeTwice(back);
        const auto a = static_cast<std::uint32_t>(firstTwo & 0xFFFFU);
        const auto b = static_cast<std::uint32_t>((firstTwo >> 24) & 0xFFFFU);
        const auto c = static_cast<std::uint32_t>(lastTwo & 0xFFFFU);
        const auto d = static_cast<std::uint32_t>((lastTwo >> 24) & 0xFFFFU);
        if ((a < 0x800) | (b < 0x800) | (c < 0x800) | (d < 0x800)) return std::nullopt;  // overlong
        const std::uint32_t packedA = table[a];
        const std::uint32_t packedB = table[b];
        const std::uint32_t packedC = table[c];
        const std::uint32_t packedD = table[d];
        if (!(Holds(packedA) & Holds(packedB) & Holds(packedC) & Holds(packedD))) break;
        put(packedA);
        put(packedB);
        put(packedC);
        put(packedD);
        p += 12;
      }
      while (end - p >= 8) {
        const std::uint64_t word = byte_words::Load(reinterpret_cast<const char*>(p));
        if ((word & kThreeTwiceMask) != kThreeTwice) break;
        const std::uint32_t first = three(static_cast<std::uint32_t>(word));
        const std::uint32_t second = three(static_cast<std::uint32_t>(word >> 24));
        if (first < 0x800 || second < 0x800) return std::nullopt;  // overlong
        const std::uint32_t a = table[first];
        const std::uint32_t b = table[second];
        if (!Holds(a) || !Holds(b)) break;
        put(a);
        put(b);
        p += 6;
      }
      if (end - p >= 4) {
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x00C0C0F0U) == 0x008080E0U) {
          const std::uint32_t code = three(word);
          if (code < 0x800) return std::nullopt;  // overlong
          const std::uint32_t packed = Packed(code);
          if (packed == 0) return std::nullopt;
          put(packed);
          p += 3;
          continue;
        }
      }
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
    const std::uint32_t packed = Packed(code);
    if (packed == 0) return std::nullopt;
    put(packed);
  }
  return static_cast<std::size_t>(to - out);
}
