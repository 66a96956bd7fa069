/*
 * Moves CurrentIndex, the first line of the problem on show, through the set one problem at a
 * time, wrapping at both ends, and then redraws the boxes through ShowProblem.
 */
#include "commands/navigation.h"

#include "problems/problem_layout.h"
#include "problems/problem_view.h"

std::int32_t LastProblemIndex(const TStringList& list) {
  const std::int32_t n = list.Count();
  return n - n % RecordLines - LastSlot;
}

void GoForward(EditorState& state, FormView& view) {
  const std::int32_t last = LastProblemIndex(*state.ProblemList);
  // Wraps to the first problem when one full step would pass the last problem's start.
  if (last < state.CurrentIndex + RecordLines)
    state.CurrentIndex = 1;
  else
    state.CurrentIndex += RecordLines;
  ShowProblem(state, view);
}

void GoBack(EditorState& state, FormView& view) {
  // Any index below 2, the first problem included, wraps to the last.
  if (state.CurrentIndex >= 2)
    state.CurrentIndex -= RecordLines;
  else
    state.CurrentIndex = LastProblemIndex(*state.ProblemList);
  ShowProblem(state, view);
}

void GoLast(EditorState& state, FormView& view) {
  state.CurrentIndex = LastProblemIndex(*state.ProblemList);
  ShowProblem(state, view);
}
