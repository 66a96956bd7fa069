#include "commands/problem_commands.h"

#include <cstdint>
#include <vector>

#include "platform/ansi_string.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"

namespace {

void EmptyProblemAndSplitBoxes(FormView& view) {
  for (std::int32_t slot = 0; slot < RecordLines; ++slot) view.SetEditText(SlotBox(slot), {});
  view.SetEditText(Box::Split, {});
}

}  // namespace

void ChangeProblem(EditorState& state, FormView& view) {
  TStringList& list = *state.ProblemList;
  if (list.Count() + LastSlot > state.CurrentIndex) {
    list.Put(TitleLine, view.EditText(Box::Title));
    // Line by line, so a problem that lacks its last line gets slots 0 to 9
    // written before the write of slot 10 fails.
    for (std::int32_t slot = 0; slot < RecordLines; ++slot)
      list.Put(state.CurrentIndex + slot, view.EditText(SlotBox(slot)));
  }
  ShowProblem(state, view);
  EmptyProblemAndSplitBoxes(view);
}

void AddProblem(EditorState& state, FormView& view) {
  state.CurrentIndex += RecordLines;
  TStringList& list = *state.ProblemList;
  const std::int32_t n = list.Count();

  std::vector<AnsiString> problem;
  problem.reserve(RecordLines);
  for (std::int32_t slot = 0; slot < RecordLines; ++slot)
    problem.push_back(view.EditText(SlotBox(slot)));

  // Eleven single insertions at CurrentIndex, CurrentIndex + 1, ... (or
  // eleven appends) give the same lines as this one move of the tail.
  list.InsertRange(state.CurrentIndex < n ? state.CurrentIndex : n, problem);

  ShowProblem(state, view);
  EmptyProblemAndSplitBoxes(view);
}

void MoveProblemToEnd(EditorState& state, FormView& view) {
  TStringList& list = *state.ProblemList;
  const std::int32_t n = list.Count();
  if (n < RecordLines) return;
  const std::int32_t first = state.CurrentIndex;
  if (first >= 1) {
    // Eleven passes of "append a copy of line first, then delete it" with n
    // unchanged: each pass turns the tail [first, n) by one place, so all
    // eleven turn it by 11 mod its length. A whole problem or more behind
    // first makes that 11; the ten lines of a problem short of its last
    // line turn by one. Only the first pass's read can fail, when first is
    // past the end, and then nothing has changed yet.
    static_cast<void>(list.View(first));
    const std::int32_t tail = n - first;
    list.Rotate(first, first + RecordLines % tail, n);
  }
  ShowProblem(state, view);
}

void ClearProblemBoxes(FormView& view) { EmptyProblemAndSplitBoxes(view); }
