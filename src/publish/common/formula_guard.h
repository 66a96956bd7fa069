#pragma once

#include <string>
#include <string_view>

// A table cell that a spreadsheet would take for a formula (= + - @) or
// whose first character it would drop or act on (a tab, a CR) is written
// after an apostrophe, which every spreadsheet reads as "this is text". A
// cell that itself begins with an apostrophe gets one more, so reading
// takes off exactly one apostrophe wherever one of these characters
// follows it, and every cell comes back as it was.
namespace formula_guard {

inline bool NeedsGuard(char first) {
  return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
         first == '\r' || first == '\'';
}

inline bool NeedsGuard(std::string_view cell) { return !cell.empty() && NeedsGuard(cell.front()); }

// The cell as it was written before the guard, the same bytes in UTF-8
// and in code page 932 (an apostrophe is ASCII, no second byte of a
// double-byte character is below 0x40).
inline std::string_view Unguarded(std::string_view cell) {
  if (cell.size() >= 2 && cell.front() == '\'' && NeedsGuard(cell[1])) cell.remove_prefix(1);
  return cell;
}

}  // namespace formula_guard
