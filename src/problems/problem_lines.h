#pragma once

#include <cstddef>

#include "platform/string_list.h"
#include "problems/problem_file.h"

// The line cutting of ReadProblemFile on a buffer already in memory.
// Appends each line of text[0, size) to `list` as a view into the text, so
// the text must outlive the lines (ReadProblemFile hands its buffer to the
// list). A line runs up to the next CR, LF or NUL; a CR takes an LF right
// after it along; a NUL ends the text, keeping the bytes before it on its
// line; a final line end adds no empty line. Raises EOutOfMemory when the
// list would hold more than `maxLines` lines; what was appended by then
// stays, so callers cut into a list of their own.
void CutProblemLines(TStringList& list, const char* text, std::size_t size,
                     std::size_t maxLines = kMaxProblemLines);
