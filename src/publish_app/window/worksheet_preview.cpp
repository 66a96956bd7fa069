/*
 * Shows the worksheet in Qt's print preview and adds PDF saving to it. MakeWorksheetPreview builds
 * the dialog on a shared printer and paints each request from its own copies of the plan and
 * options. It rewires the toolbar's Print action to PrintFromPreview and adds a save action. Both
 * ways of saving run AskPdfPath and then SaveWorksheetPdf, which writes through WriteOutputFile.
 * The file proposed comes from WorksheetPdfPath, and SetPdfDialogRunner replaces how the save
 * dialog is run.
 */
#include "publish_app/window/worksheet_preview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <memory>

#include "platform/cp932.h"
#include "publish/common/output_file.h"
#include "publish/output/output_title.h"
#include "publish/worksheet/worksheet_layout.h"

namespace {

// Function-local static holder, empty until SetPdfDialogRunner fills it; while empty, the dialog
// runs by exec.
std::function<int(QFileDialog&)>& PdfRunner() {
  static std::function<int(QFileDialog&)> runner;
  return runner;
}

// The chosen file, or nothing when the teacher cancelled.
QString AskPdfPath(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent, QStringLiteral("PDF に保存"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QStringLiteral("PDF (*.pdf)"), QStringLiteral("すべてのファイル (*)")});
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // With no proposal the dialog opens in its own default folder with no name filled in.
  if (!proposed.isEmpty()) {
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).absoluteFilePath());
  }
  const int result = PdfRunner() ? PdfRunner()(dialog) : dialog.exec();
  // Cancelling, or accepting with no file selected, both give an empty string, which callers read
  // as cancelled.
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// Qt's print action, but where there is no printer to print on it saves
// the PDF (as "PDF に保存" does, safely), and a printer that prints to a file
// proposes the file beside the set, not one in the home folder.
void PrintFromPreview(QPrintPreviewDialog* dialog, QPrinter* printer, const QString& proposed,
                      const std::function<void()>& savePdf) {
  // A printer already set to PDF output, or one with no printer name, goes to the PDF save instead
  // of the print dialog.
  if (printer->outputFormat() == QPrinter::PdfFormat || printer->printerName().isEmpty()) {
    savePdf();
    return;
  }
  QPrintDialog ask(printer, dialog);
  // The file field is found by its object name; if none matches, the print dialog keeps its own
  // proposal.
  if (!proposed.isEmpty())
    for (QLineEdit* file : ask.findChildren<QLineEdit*>(QStringLiteral("filename")))
      file->setText(proposed);
  if (ask.exec() != QDialog::Accepted) return;
  // Prints through the preview's own widget, which paints onto the printer through paintRequested,
  // then closes the preview.
  if (auto* pages = dialog->findChild<QPrintPreviewWidget*>()) pages->print();
  dialog->accept();
}

}  // namespace

void SetPdfDialogRunner(std::function<int(QFileDialog&)> runner) {
  PdfRunner() = std::move(runner);
}

QString WorksheetPdfPath(const QString& setPath, WorksheetParts parts) {
  // No set path means no proposal, and AskPdfPath then leaves the dialog's own folder.
  if (setPath.isEmpty()) return {};
  const QFileInfo info(setPath);
  // completeBaseName drops only the last suffix: "unit3.v2.set" gives "unit3.v2_解答.pdf" for the
  // key alone and "unit3.v2.pdf" for the sheet or both.
  return QDir(info.absolutePath())
      .filePath(info.completeBaseName() +
                (parts == WorksheetParts::Key ? QStringLiteral("_解答") : QString()) +
                QStringLiteral(".pdf"));
}

std::optional<QString> SaveWorksheetPdf(const QString& setPath, const QString& path,
                                        const ProblemSet& set, const OutputPlan& plan,
                                        const WorksheetOptions& options, WorksheetParts parts) {
  // The writer returns true once the pages are painted; on false, its error text is what
  // SaveWorksheetPdf returns.
  return WriteOutputFile(setPath, path, [&](QIODevice& device, QString& error) {
    QPdfWriter pdf(&device);
    pdf.setTitle(QString::fromStdString(OutputTitle(set)));
    pdf.setCreator(QStringLiteral("quorvel-publish"));
    UseWorksheetPage(pdf);
    if (PaintWorksheet(pdf, set, plan, options, parts)) return true;
    error = QStringLiteral("ワークシートを組めませんでした");
    return false;
  });
}

QPrintPreviewDialog* MakeWorksheetPreview(QWidget* parent, const ProblemSet& set,
                                          const OutputPlan& plan, const WorksheetOptions& options,
                                          WorksheetParts parts, const QString& setPath) {
  // The dialog keeps its printer and its plan for as long as it lives.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  UseWorksheetPage(*printer);
  printer->setDocName(cp932::Decode(set.title));
  auto* dialog = new QPrintPreviewDialog(printer.get(), parent);
  dialog->setWindowTitle(QStringLiteral("ワークシートの印刷"));
  // Copies, so the caller's plan and options may go away once this returns; only the set is held
  // by reference.
  auto kept = std::make_shared<OutputPlan>(plan);
  auto layout = std::make_shared<WorksheetOptions>(options);
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [&set, kept, layout, parts, printer](QPrinter* target) {
                     PaintWorksheet(*target, set, *kept, *layout, parts);
                   });
  const QString proposed = WorksheetPdfPath(setPath, parts);
  const std::function<void()> savePdf = [dialog, &set, kept, layout, parts, setPath, proposed] {
    const QString path = AskPdfPath(dialog, proposed);
    if (path.isEmpty()) return;
    if (const std::optional<QString> failure =
            SaveWorksheetPdf(setPath, path, set, *kept, *layout, parts)) {
      // Opened with open rather than exec and deleted on close, so the preview stays usable while
      // it shows.
      auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("PDF に保存"),
                                  *failure + QStringLiteral("。保存していません。"),
                                  QMessageBox::Ok, dialog);
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->setObjectName(QStringLiteral("pdfFailure"));
      box->setTextFormat(Qt::PlainText);
      box->open();
    }
  };
  // When no toolbar is found, Print keeps Qt's own behaviour and no PDF action is added.
  if (auto* tools = dialog->findChild<QToolBar*>()) {
    // Qt's print action keeps its place and its icon; the PDF's stands beside it.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : tools->actions())
      if (action->text() == printText) {
        // Every slot on the action's triggered signal is dropped first, so Qt's own print no
        // longer runs.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, dialog, [dialog, printer, proposed, savePdf] {
          PrintFromPreview(dialog, printer.get(), proposed, savePdf);
        });
      }
    QAction* save = tools->addAction(QStringLiteral("PDF に保存"));
    save->setObjectName(QStringLiteral("savePdf"));
    save->setToolTip(QStringLiteral("この内容を PDF ファイルに保存します"));
    QObject::connect(save, &QAction::triggered, dialog, savePdf);
  }
  return dialog;
}

void ShowWorksheetPreview(QWidget* parent, const ProblemSet& set, const OutputPlan& plan,
                          const WorksheetOptions& options, WorksheetParts parts,
                          const QString& setPath) {
  // Owned here, so the dialog and its printer are freed once exec returns rather than living on
  // with the parent.
  std::unique_ptr<QPrintPreviewDialog> dialog(
      MakeWorksheetPreview(parent, set, plan, options, parts, setPath));
  dialog->exec();
}
