#include "commands/file_commands.h"

#include "platform/file_path.h"
#include "problems/problem_file.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"

void OpenProblemFileCommand(EditorState& state, FormView& view, FileDialog& OpenDialog1) {
  if (!OpenDialog1.Execute()) return;
  state.FileName = OpenDialog1.FileName();
  TStringList& list = *state.ProblemList;
  ReadProblemFile(list, state.FileName);

  view.SetWindowCaption(QStringLiteral("Quorvel ") + PathToQString(state.FileName));

  if (list.Count() < MinimumLines) {
    ApplyMinimumSize(state);
  } else {
    // The title box gets the new title before it takes the focus, so the
    // focus selects the new title, not the old one.
    view.SetEditText(Box::Title, list.Get(TitleLine));
    for (std::int32_t slot = 0; slot < RecordLines; ++slot)
      view.SetEditText(SlotBox(slot), list.Get(1 + slot));
    state.CurrentIndex = 1;
    view.SetCounterCaption(Counter::ProblemCount, QString::number(ProblemCount(list)));
  }
  // A short set's title reaches the box only through ShowProblem, after the
  // focus has entered the box and selected the title it showed before, so
  // the new title comes in unselected.
  view.FocusEdit(Box::Title);
  ShowProblem(state, view);
}

void SaveProblemFileCommand(EditorState& state, FileDialog& SaveDialog1) {
  SaveDialog1.SetFileName(state.FileName);
  if (!SaveDialog1.Execute()) return;
  state.FileName = SaveDialog1.FileName();
  WriteProblemFile(*state.ProblemList, state.FileName);
}
