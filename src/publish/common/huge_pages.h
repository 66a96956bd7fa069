#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// Asks the system to back a large buffer that is about to be filled with
// huge pages: a buffer of tens of megabytes otherwise costs a page fault
// every 4 KiB, as much as writing its bytes. Only advice: where it is not
// taken the pages stay ordinary ones. Call it on reserved room before the
// first write into it.
inline void AdviseHugePages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (bytes < 4 * kHugePage) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
