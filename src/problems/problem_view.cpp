/*
 * Maps the editor state onto the form: ShowProblem fills the title and the eleven slot boxes from
 * CurrentIndex and rewrites both counters; ApplyMinimumSize pads the list so the first problem's
 * lines can all be read.
 */
#include "problems/problem_view.h"

#include "problems/problem_layout.h"

std::int32_t ProblemNumber(std::int32_t currentIndex) { return currentIndex / RecordLines + 1; }

std::int32_t ProblemCount(const TStringList& list) {
  const std::int32_t n = list.Count();
  // Whole problems only: 25 lines give (25 - 3) / 11 = 2, and with CurrentIndex 12 ProblemNumber
  // gives 12 / 11 + 1 = 2.
  return (n - n % RecordLines) / RecordLines;
}

void ShowProblem(const EditorState& state, FormView& view) {
  view.SetEditVisible(Box::Split, false);
  const TStringList& list = *state.ProblemList;
  // Below twelve lines the boxes keep their text and only the counters change.
  if (list.Count() >= MinimumLines) {
    view.SetEditText(Box::Title, list.Get(TitleLine));
    for (std::int32_t slot = 0; slot < RecordLines; ++slot)
      view.SetEditText(SlotBox(slot), list.Get(state.CurrentIndex + slot));
  }
  view.SetCounterCaption(Counter::ProblemNumber,
                         QString::number(ProblemNumber(state.CurrentIndex)));
  view.SetCounterCaption(Counter::ProblemCount, QString::number(ProblemCount(list)));
}

void ApplyMinimumSize(EditorState& state) {
  while (state.ProblemList->Count() < MinimumLines) state.ProblemList->Add({});
  state.CurrentIndex = 1;
}
