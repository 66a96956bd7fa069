#pragma once

#include <cstdint>

// Where things stand in the problem set: line 0 is the title, and problem p
// (counted from 1) takes the RecordLines lines from 1 + 11 * (p - 1).
inline constexpr std::int32_t TitleLine = 0;
inline constexpr std::int32_t RecordLines = 11;

// Offsets within one problem, in file order.
inline constexpr std::int32_t SlotJapanese = 0;
inline constexpr std::int32_t SlotEnglish = 1;
inline constexpr std::int32_t SlotChoice1 = 2;  // choices 1 to 7 at 2 to 8
inline constexpr std::int32_t ChoiceCount = 7;
inline constexpr std::int32_t SlotSentenceEnd = 9;
inline constexpr std::int32_t SlotSentenceStart = 10;
// The offset of a problem's last line from its first.
inline constexpr std::int32_t LastSlot = RecordLines - 1;

// The fewest lines a set holds: the title and one problem.
inline constexpr std::int32_t MinimumLines = 1 + RecordLines;
