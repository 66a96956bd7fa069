#pragma once

#include <cstdint>
#include <vector>

#include "platform/ansi_string.h"

// The split command's scratch list: whole phrases, indexed from 0. Each
// appended phrase is one entry whatever bytes it holds. An index outside
// the list reads as an empty phrase and deletes nothing, which the shuffle
// relies on for its draw of one past the end.
//
// The shuffle appends and deletes once per phrase, so every operation costs
// O(log n): phrases are only ever appended to a slot array, a deleted one
// is marked dead, and a Fenwick tree over the live marks finds the slot of
// the i-th live phrase.
class PhraseList {
 public:
  std::int32_t Count() const { return live_; }

  AnsiString Read(std::int32_t index) const;
  void Append(AnsiString phrase);
  // The phrases behind index move up by one.
  void Delete(std::int32_t index);

 private:
  bool Holds(std::int32_t index) const { return index >= 0 && index < live_; }
  // The slot of the live phrase at index, which Holds.
  std::size_t SlotOf(std::int32_t index) const;

  std::vector<AnsiString> slots_;
  // 1-based Fenwick tree: tree_[k] counts the live slots in (k - lowbit(k), k].
  std::vector<std::int32_t> tree_{0};
  std::int32_t live_ = 0;
};
