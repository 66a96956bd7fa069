#pragma once

#include "platform/cp932.h"

// A control character other than tab (C0 and DEL) shows as nothing, or
// as a box, in a browser and in what reads XML: every output writes the
// mark of a byte that is no character in its place, as the page shows it.
template <typename Char>
constexpr Char MarkControl(Char c) {
  return (c < 0x20 && c != u'\t') || c == 0x7F ? Char{cp932::InvalidMark} : c;
}
