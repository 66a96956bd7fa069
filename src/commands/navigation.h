#pragma once

#include <cstdint>

#include "platform/string_list.h"
#include "problems/editor_state.h"
#include "problems/form_view.h"

// Start of the last problem: n - n mod 11 - 10, from the line count as it
// stands. Lines after the last whole problem are never reached; in a set
// whose count is a multiple of 11 it names a problem that lacks its last line.
std::int32_t LastProblemIndex(const TStringList& list);

// The three navigation buttons. Each sets CurrentIndex first and then calls
// ShowProblem, so a failing ShowProblem leaves the new CurrentIndex in place.

// "進む": the next problem, from the last one back to the first.
void GoForward(EditorState& state, FormView& view);
// "戻る": the previous problem, from the first one to the last.
void GoBack(EditorState& state, FormView& view);
// "最後": the last problem.
void GoLast(EditorState& state, FormView& view);
