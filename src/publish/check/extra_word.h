#pragma once

#include <cstdint>
#include <string_view>

// How many of a problem's choices do not belong in its answer, as the
// instruction in the Japanese sentence (code page 932) says: "（1語不要）"
// leaves one choice out, "（2語不要）" two. Accepted forms:
// - the parentheses full-width （ ） or ASCII ( ), in any pair;
// - the number as an ASCII digit (1 2), a full-width digit (１ ２) or a
//   kanji numeral (一 二);
// - blanks, ASCII or full-width, inside the parentheses around the number
//   and around 語不要 (never inside it):
//   "（1語不要）", "(２語不要)", "（一語不要）", "（ 2 語不要 ）".
// Anywhere in the sentence; without such an instruction, 0.
std::int32_t LeaveOutCount(std::string_view japanese);

// The most choices an instruction can leave out.
inline constexpr std::int32_t MaxLeaveOut = 2;
