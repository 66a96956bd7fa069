#include "choices/phrase_list.h"

#include <bit>
#include <utility>

namespace {

std::size_t LowBit(std::size_t k) { return k & (~k + 1); }

}  // namespace

std::size_t PhraseList::SlotOf(std::int32_t index) const {
  // Descends the tree to the last position whose prefix holds at most
  // `index` live slots; the slot after it is the wanted one.
  std::size_t position = 0;
  std::int32_t remaining = index;
  for (std::size_t step = std::bit_floor(slots_.size()); step != 0; step >>= 1) {
    const std::size_t next = position + step;
    if (next <= slots_.size() && tree_[next] <= remaining) {
      position = next;
      remaining -= tree_[next];
    }
  }
  return position;
}

AnsiString PhraseList::Read(std::int32_t index) const {
  return Holds(index) ? slots_[SlotOf(index)] : AnsiString();
}

void PhraseList::Append(AnsiString phrase) {
  slots_.push_back(std::move(phrase));
  // The new node covers (k - lowbit(k), k]: the new slot plus the nodes
  // that tile the rest of that range.
  const std::size_t k = slots_.size();
  std::int32_t count = 1;
  for (std::size_t below = k - 1; below > k - LowBit(k); below -= LowBit(below))
    count += tree_[below];
  tree_.push_back(count);
  ++live_;
}

void PhraseList::Delete(std::int32_t index) {
  if (!Holds(index)) return;
  const std::size_t slot = SlotOf(index);
  AnsiString().swap(slots_[slot]);
  for (std::size_t k = slot + 1; k <= slots_.size(); k += LowBit(k)) --tree_[k];
  --live_;
}
