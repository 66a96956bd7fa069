#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Looking at text eight bytes at a time, for the scans of a whole table.
namespace byte_words {

inline std::uint64_t Load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit set in the lowest byte of the word that is zero; bytes above
// it may be flagged wrongly, so a result tells whether a byte is zero and
// which one comes first in a little-endian word, nothing more.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
  return (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
}

constexpr std::uint64_t Repeated(char byte) {
  return 0x0101010101010101ULL * static_cast<unsigned char>(byte);
}

// Flags the bytes of the word that equal `byte` (see ZeroBytes).
constexpr std::uint64_t BytesEqual(std::uint64_t word, char byte) {
  return ZeroBytes(word ^ Repeated(byte));
}

// The index of the first flagged byte in memory, for a little-endian word.
inline int FirstByte(std::uint64_t flags) { return std::countr_zero(flags) / 8; }

inline constexpr bool WordsInOrder = std::endian::native == std::endian::little;

}  // namespace byte_words
