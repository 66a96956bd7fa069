#pragma once

#include "publish/problem_set.h"
#include "publish/set_check.h"
#include "publish/worksheet_layout.h"

class QPrintPreviewDialog;
class QWidget;

// Qt's print preview of the set's worksheet, its key, or both, A4 portrait to
// begin with; from it the teacher prints to any printer. The set and its
// check must outlive the dialog.
QPrintPreviewDialog* MakeWorksheetPreview(QWidget* parent, const ProblemSet& set,
                                          const SetCheck& check, WorksheetParts parts,
                                          const WorksheetOptions& options = {});

// Shows that preview and returns once it is closed.
void ShowWorksheetPreview(QWidget* parent, const ProblemSet& set, const SetCheck& check,
                          WorksheetParts parts, const WorksheetOptions& options = {});
