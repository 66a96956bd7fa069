#pragma once

#include <cstddef>
#include <vector>

// The room one block of a printed part takes: its height and the space
// below it, as laid out and as set tight.
struct BlockRoom {
  double height = 0;
  double gap = 0;
  double tightHeight = 0;
  double tightGap = 0;
};

// Where a part's pages start: the index of the first block on each, and
// whether the whole part is set tight.
struct PartPages {
  std::vector<std::size_t> starts;
  bool tight = false;
};

// The pages of a part whose first page has `firstRoom` below its header and
// every later page `nextRoom`. Each block goes whole onto the page it
// starts on. The part is set tight where that saves a page; and it does not
// end with one block alone on a page of its own: the block before it comes
// over to keep it company.
PartPages PlanPartPages(const std::vector<BlockRoom>& blocks, double firstRoom, double nextRoom);
