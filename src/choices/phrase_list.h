#pragma once

#include <cstdint>
#include <vector>

#include "platform/ansi_string.h"

// The split command's scratch list: whole phrases, indexed from 0. Each
// appended phrase is one entry whatever bytes it holds. An index outside
// the list reads as an empty phrase and deletes nothing, which the shuffle
// relies on for its draw of one past the end.
class PhraseList {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(phrases_.size()); }

  AnsiString Read(std::int32_t index) const;
  void Append(AnsiString phrase);
  // The phrases behind index move up by one.
  void Delete(std::int32_t index);

 private:
  bool Holds(std::int32_t index) const { return index >= 0 && index < Count(); }

  std::vector<AnsiString> phrases_;
};
