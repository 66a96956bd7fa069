#pragma once

#include "platform/file_dialog.h"
#include "problems/editor_state.h"
#include "problems/form_view.h"

// The open button: asks for a file, reads it into the problem set and shows
// its first problem. A cancel changes nothing; a failed read leaves all but
// FileName as it was and lets the error through.
void OpenProblemFileCommand(EditorState& state, FormView& view, FileDialog& OpenDialog1);

// The save button: asks for a file name, proposing FileName, and writes the
// whole problem set there. Changes nothing but FileName and the disk.
void SaveProblemFileCommand(EditorState& state, FileDialog& SaveDialog1);
