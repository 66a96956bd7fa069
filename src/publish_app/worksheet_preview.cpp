/*
 * Builds a print preview of the worksheet and shows it modally. The printer is shared between the
 * builder and the paint slot, and the slot paints the chosen parts into whatever printer the
 * dialog hands it. It does this each time the preview or a print needs pages.
 */
#include "publish_app/worksheet_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

#include "platform/cp932.h"
#include "publish/worksheet_layout.h"

QPrintPreviewDialog* MakeWorksheetPreview(QWidget* parent, const ProblemSet& set,
                                          const SetCheck& check, WorksheetParts parts,
                                          const WorksheetOptions& options) {
  // The dialog keeps its printer for as long as it lives.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  UseWorksheetPage(*printer);
  printer->setDocName(cp932::Decode(set.title));
  // The dialog is returned unshown; the caller owns it.
  auto* dialog = new QPrintPreviewDialog(printer.get(), parent);
  dialog->setWindowTitle(QStringLiteral("ワークシートの印刷"));
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [&set, &check, parts, options, printer](QPrinter* target) {
                     PaintWorksheet(*target, set, check, parts, options);
                   });
  return dialog;
}

void ShowWorksheetPreview(QWidget* parent, const ProblemSet& set, const SetCheck& check,
                          WorksheetParts parts, const WorksheetOptions& options) {
  // The unique_ptr deletes the dialog on return even though it has a parent, so closed previews do
  // not pile up under the window.
  std::unique_ptr<QPrintPreviewDialog> dialog(
      MakeWorksheetPreview(parent, set, check, parts, options));
  dialog->exec();
}
