#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "publish/output/output_plan.h"
#include "publish/output/worksheet_options.h"
#include "publish/set/problem_set.h"
#include "publish/worksheet/worksheet_layout.h"

class QFileDialog;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

// Qt's print preview of the set's worksheet, its key, or both, A4 portrait to
// begin with; from it the teacher prints to any printer, or saves a PDF with
// "PDF に保存" beside the print button. The file proposed, for a PDF and for
// printing to a file, is WorksheetPdfPath of `setPath`. The plan is the
// worksheet's with `options` given to it; the set and the check the plan
// points into must outlive the dialog; every page it paints, the PDF's
// included, comes from the plan's one deal.
QPrintPreviewDialog* MakeWorksheetPreview(QWidget* parent, const ProblemSet& set,
                                          const OutputPlan& plan, const WorksheetOptions& options,
                                          WorksheetParts parts, const QString& setPath = {});

// Shows that preview and returns once it is closed.
void ShowWorksheetPreview(QWidget* parent, const ProblemSet& set, const OutputPlan& plan,
                          const WorksheetOptions& options, WorksheetParts parts,
                          const QString& setPath = {});

// The PDF of the preview's pages, as "PDF に保存" writes it, by the same safe
// write as every output (never over the set, the old file kept until the new
// one is whole); the message when nothing was written.
std::optional<QString> SaveWorksheetPdf(const QString& setPath, const QString& path,
                                        const ProblemSet& set, const OutputPlan& plan,
                                        const WorksheetOptions& options, WorksheetParts parts);

// The file "PDF に保存" proposes beside the set: the set's name, and for the
// key alone "_解答".
QString WorksheetPdfPath(const QString& setPath, WorksheetParts parts);

// Answers the preview's save dialog with its result code; the default runs
// it modally. Tests put one here to answer it themselves.
void SetPdfDialogRunner(std::function<int(QFileDialog&)> runner);
