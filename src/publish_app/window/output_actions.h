#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "publish/output/output_options.h"
#include "publish/output/output_plan.h"
#include "publish/run/output_table.h"

class QFileDialog;
class QWidget;

// The window's output buttons, one shape for every output of the table:
// a save dialog preset with the set's name and the output's extension,
// then the run the command line makes (RunOutputFile), then a message box that says what was
// written and, with a warning icon, what was left out and why.

// Answers a prepared save dialog with its result code; the default runs it
// modally. Tests put one here to answer it themselves.
using SaveDialogRunner = std::function<int(QFileDialog&)>;
void SetSaveDialogRunner(SaveDialogRunner runner);

// What writing one output of a set came to, as the window words it.
struct OutputResult {
  QString failure;  // empty when the file was written
  FindingList notices;
  std::int32_t written = 0;
  std::int32_t leftOut = 0;
  bool Written() const { return failure.isEmpty(); }
};

// Reads and checks the set again and writes its output of `type` with the
// options given, of the problems they choose (every one when none is).
OutputResult WriteOutputFor(const QString& setPath, const QString& outPath, const OutputType& type,
                            const OutputOptions& options = {});

// The message box's text for a result, and its details (one line per notice).
QString OutputSummary(const OutputResult& result, const QString& target);
QString OutputDetails(const OutputResult& result);

// The whole button: dialog, write, message box (left open, not waited on).
// With problems chosen, the dialog and the box say "選んだ 12 問で".
void RunOutputAction(QWidget* window, const QString& setPath, const OutputType& type,
                     const OutputOptions& options = {});

// "選んだ 12 問で" before a caption when problems are chosen; the caption as
// it is when none is.
QString ChosenCaption(const ProblemChoice& chosen, const QString& caption);
