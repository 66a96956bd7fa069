#pragma once

#include <memory>
#include <string>

#include "problems/editor_state.h"

// A set of n lines where line i holds "L<i>", with the given problem on show:
// every line tells where it came from.
inline EditorState NumberedSet(int n, int currentIndex) {
  EditorState state;
  state.ProblemList = std::make_unique<TStringList>();
  for (int i = 0; i < n; ++i) state.ProblemList->Add("L" + std::to_string(i));
  state.CurrentIndex = currentIndex;
  return state;
}
