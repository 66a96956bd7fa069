#pragma once

#include <cstdint>

#include "problems/editor_state.h"
#include "problems/form_view.h"

// The counters: CurrentIndex / 11 + 1, and (n - n mod 11) / 11, both with
// truncating signed 32-bit division.
std::int32_t ProblemNumber(std::int32_t currentIndex);
std::int32_t ProblemCount(const TStringList& list);

// Copies the title and the problem at CurrentIndex into Edit1 to Edit12 and
// rewrites both counters; hides the split box first. A box is set right
// after its own line is read, so a failing read leaves the boxes before it
// filled, the rest and the counters as they were.
void ShowProblem(const EditorState& state, FormView& view);

// While the set holds 11 lines or fewer, append an empty line; then
// CurrentIndex = 1.
void ApplyMinimumSize(EditorState& state);
