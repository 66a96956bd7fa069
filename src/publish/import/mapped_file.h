#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "publish/import/csv_table.h"

// How a process that reads a mapped file ends should another program cut
// the file short meanwhile: a read past the new end raises SIGBUS, and the
// process then writes `message` to standard error and exits with `status`.
// A mapping is only read before anything is written, so nothing is half
// written then.
struct CutShortExit {
  std::string message;  // a whole line, its line end included
  int status = 1;
};

// The regular file `fd` of `size` bytes mapped read-only, its pages brought
// in at once: cut where it lies rather than copied into a buffer first.
// Nothing when it cannot be mapped, is not that size any more, or has a page
// that did not come into memory (a read then says what went wrong). While
// the mapping lives, a SIGBUS within it ends the process as `onCut` says.
// One mapping at a time.
std::optional<TableText> MapFile(int fd, std::size_t size, const CutShortExit& onCut);
