#include "choices/split_delimiter.h"

#include "platform/cp932.h"

bool IsMarkAt(std::string_view text, std::ptrdiff_t position, char mark) {
  if (position < 1 || position > static_cast<std::ptrdiff_t>(text.size())) return false;
  const std::size_t at = static_cast<std::size_t>(position - 1);
  if (text[at] != mark) return false;
  // Lead bytes can also be trail bytes, so only the parity of the whole run
  // tells whether the byte in front of `at` opens a character.
  std::size_t leadRun = 0;
  while (leadRun < at && cp932::IsLeadByte(static_cast<unsigned char>(text[at - 1 - leadRun])))
    ++leadRun;
  return leadRun % 2 == 0;
}
