#include "publish/output/worksheet_pages.h"

namespace {

PartPages Greedy(const std::vector<BlockRoom>& blocks, double firstRoom, double nextRoom,
                 bool tight) {
  PartPages pages;
  pages.tight = tight;
  pages.starts.push_back(0);
  double y = 0;
  double room = firstRoom;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const double height = tight ? blocks[i].tightHeight : blocks[i].height;
    // A block taller than a page still goes on one of its own.
    if (i > pages.starts.back() && y + height > room) {
      pages.starts.push_back(i);
      y = 0;
      room = nextRoom;
    }
    y += height + (tight ? blocks[i].tightGap : blocks[i].gap);
  }
  return pages;
}

bool EndsAlone(const PartPages& pages, std::size_t count) {
  return pages.starts.size() > 1 && pages.starts.back() + 1 == count;
}

}  // namespace

PartPages PlanPartPages(const std::vector<BlockRoom>& blocks, double firstRoom, double nextRoom) {
  PartPages pages = Greedy(blocks, firstRoom, nextRoom, false);
  if (pages.starts.size() == 1) return pages;
  // A page saved is a sheet fewer for every learner.
  PartPages tight = Greedy(blocks, firstRoom, nextRoom, true);
  if (tight.starts.size() < pages.starts.size()) return tight;
  if (!EndsAlone(pages, blocks.size())) return pages;
  // The block before the lone one comes over, when the page before keeps
  // another and the two fit on the last page.
  const std::size_t last = pages.starts.back();
  const std::size_t before = pages.starts[pages.starts.size() - 2];
  if (last - before >= 2 &&
      blocks[last - 1].height + blocks[last - 1].gap + blocks[last].height <= nextRoom)
    --pages.starts.back();
  return pages;
}
