#pragma once

#include "problems/editor_state.h"
#include "problems/form_view.h"

// The buttons that write the boxes into the set, move the problem on show,
// or empty the boxes. Each goes through the eleven problem boxes in slot
// order and, where it empties the split box, does so last. A list-index
// error ends a command where it arises; what it changed before stays.

// "変更": writes Edit1 into the title line and Edit2 to Edit12 into the
// problem on show, shows it again and empties Edit2 to Edit13.
void ChangeProblem(EditorState& state, FormView& view);

// "追加": moves CurrentIndex on by one problem and stores Edit2 to Edit12
// there as a new problem (inserted, or appended at the end of the set),
// shows it and empties Edit2 to Edit13. The title box is not read.
void AddProblem(EditorState& state, FormView& view);

// "移動": sends the eleven lines at CurrentIndex to the end of the set in
// their order, everything behind them moving up, and shows what now stands
// at CurrentIndex.
void MoveProblemToEnd(EditorState& state, FormView& view);

// "クリア": empties Edit2 to Edit13; the set, the title box, the counters
// and whether the split box is shown stay as they are.
void ClearProblemBoxes(FormView& view);
