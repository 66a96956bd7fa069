#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Converts UTF-8 text to code page 932 one character at a time from a table
// that is read off iconv (through cp932::Encode) a block of 256 code points
// at a time, the first time a character of the block is met. A table costs
// one iconv call per code point of the blocks a text uses, where converting
// every cell with iconv costs a call per cell and runs at iconv's pace.
class Utf8ToCp932 {
 public:
  Utf8ToCp932();
  ~Utf8ToCp932();
  Utf8ToCp932(const Utf8ToCp932&) = delete;
  Utf8ToCp932& operator=(const Utf8ToCp932&) = delete;

  // Appends the code page 932 bytes of `utf8` to `out`; false (with `out`
  // as it was) when the text holds anything but characters of the basic
  // plane that code page 932 holds, in which case the caller converts it
  // the slow way, which also says what is wrong.
  bool Append(std::string_view utf8, std::string& out);
  // The same into room of at least utf8.size() bytes at `out` (code page
  // 932 never takes more bytes than UTF-8 for the same text): the bytes
  // written, or nothing when Append would refuse the text. The room past the
  // bytes written may have been written over.
  std::optional<std::size_t> Write(std::string_view utf8, char* out);

 private:
  // Per code point of the basic plane: Unknown until its block of 256 is
  // read off iconv; then 0 when code page 932 lacks it, else the byte count
  // in the top byte, the first byte in the lowest and any second one above
  // it, so that two bytes can be stored whatever the count. One flat table,
  // so that a character costs one look-up.
  static constexpr std::uint32_t Unknown = 0xFFFFFFFFU;
  std::uint32_t Fill(std::uint32_t code);
  std::uint32_t Packed(std::uint32_t code) {
    const std::uint32_t packed = table_[code];
    return packed == Unknown ? Fill(code) : packed;
  }

  std::unique_ptr<std::uint32_t[]> table_;
};
