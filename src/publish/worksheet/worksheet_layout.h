#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "publish/check/answer_order.h"
#include "publish/check/set_check.h"
#include "publish/output/output_plan.h"
#include "publish/output/worksheet_options.h"
#include "publish/set/problem_set.h"
#include "publish/worksheet/worksheet_drawing.h"

class QPagedPaintDevice;
class QPaintDevice;

// The printed worksheet of a checked set, laid out with QPainter on any
// paged device (a PDF writer, a printer, the print preview).
//
// Under the set's title come the problems that can be published, each whole
// on one page: its number, the Japanese sentence, the choices numbered in
// boxes in their stored order, and the sentence start, an answer line and
// the sentence end. The answer key, where asked for, starts on a page of its
// own: each problem's number, its order as choice numbers (3-1-4-2) and its
// English sentence. A problem with several right orders lists each of them.
// A very long field is laid out only as far as ShownField shows it.

// A4 portrait with the worksheet's margins.
void UseWorksheetPage(QPagedPaintDevice& device);

// What is printed: the sheet for the class, the key for the teacher, or
// the sheet followed by the key on pages of its own.
enum class WorksheetParts { Sheet, Key, SheetAndKey };

// Paints every page of the plan's problems as the worksheet options lay
// them out; false when the device cannot be painted on. The plan is the
// worksheet's, its options already given to it (UseWorksheetOptions). With
// versions, the sheets of every version come first, then the keys, each
// marked with its letter; the test layout follows each sheet with its
// answer sheet (解答用紙).
bool PaintWorksheet(QPagedPaintDevice& device, const ProblemSet& set, const OutputPlan& plan,
                    const WorksheetOptions& options, WorksheetParts parts);

// The same pages laid out for a device of that size and resolution, each
// page's drawing handed to `pageDone` as it is finished (false from it
// stops the layout); what PaintWorksheet paints.
bool LayOutWorksheet(const QPaintDevice& device, const ProblemSet& set, const OutputPlan& plan,
                     const WorksheetOptions& options, WorksheetParts parts,
                     const std::function<bool(const WorksheetPage&)>& pageDone);

// The key's lines for one problem: each right order as the marks of its
// choices counted in the order shown (stored order unless given), at most
// KeyOrdersShown of them, and then "ほか N 通り" for the rest.
inline constexpr int KeyOrdersShown = 4;
QStringList KeyOrderLines(const AnswerSearch& answer, const ChoiceOrder* shown = nullptr,
                          ChoiceLabels labels = ChoiceLabels::Digits);

// One of Debian's Japanese faces, the editor's stand-ins: VL PGothic, else
// IPAPGothic.
QString WorksheetFamily();
// A Japanese face with a real bold for the titles and numbers (neither of
// those has one): BIZ UDPGothic, else Noto Sans CJK JP; empty when none is
// installed.
QString WorksheetBoldFamily();
