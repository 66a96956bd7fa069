/*
 * Handles output from the window: it asks the teacher for a save path, writes the chosen output of
 * a set there, and reports the result in a message box. RunOutputAction chains AskOutputPath,
 * WriteOutputFor and a non-modal box built from OutputSummary and OutputDetails. The save dialog
 * runs through a replaceable runner held in a function-local static and set with
 * SetSaveDialogRunner. When no runner is set, the dialog runs modally with exec.
 */
#include "publish_app/output_actions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "publish/checked_file.h"
#include "publish/output_file.h"
#include "publish_app/window_finding_text.h"

namespace {

// A function-local static exists on first use from any caller. It starts empty, and empty means
// the dialog's own exec is used.
SaveDialogRunner& Runner() {
  static SaveDialogRunner runner;
  return runner;
}

// The chosen path, or nothing when the teacher cancelled.
QString AskOutputPath(QWidget* window, const QString& setPath, const OutputType& type,
                      const QString& caption) {
  QFileDialog dialog(window, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QString::fromUtf16(type.filter), QStringLiteral("すべてのファイル (*)")});
  // Skips the extension's first character, the leading dot of ".xml", because the dialog takes the
  // suffix without it.
  dialog.setDefaultSuffix(QLatin1String(type.extension + 1));
  // The set's folder, wherever the program was started from.
  dialog.setDirectory(QFileInfo(setPath).absolutePath());
  dialog.selectFile(QFileInfo(DefaultOutputPath(setPath, type)).absoluteFilePath());
  const int result = Runner() ? Runner()(dialog) : dialog.exec();
  // A cancel and an accepted dialog with no file both come back as an empty string, which the
  // caller takes as cancelled.
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void SetSaveDialogRunner(SaveDialogRunner runner) { Runner() = std::move(runner); }

OutputResult WriteOutputFor(const QString& setPath, const QString& outPath, const OutputType& type,
                            bool withKey, const PageOptions& page, const ProblemChoice& chosen) {
  OutputResult result;
  // The target is refused before the set is loaded, so a forbidden path costs no read.
  if (std::optional<QString> refusal = OutputRefusal(setPath, outPath)) {
    result.failure = *refusal;
    return result;
  }
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(setPath, PlanReads);
  if (!file->Loaded()) {
    result.failure = file->failure;
    return result;
  }
  OutputPlan plan = PlanOutput(file->check, type.kind, file->set.get(), chosen);
  plan.withKey = withKey;
  if (TakesPageOptions(type.kind)) UsePageOptions(plan, page);
  // Notices and the left-out count are copied before the empty check, so a set with nothing to
  // write still tells why each problem was dropped.
  result.notices = plan.notices;
  result.leftOut = plan.leftOut;
  if (plan.problems.empty()) {
    result.failure = QStringLiteral("書き出せる問題がありません");
    return result;
  }
  if (std::optional<QString> failure =
          WriteOutputFile(setPath, outPath, [&](QIODevice& device, QString& error) {
            return type.write(plan, *file->set, device, error);
          }))
    result.failure = *failure;
  else
    result.written = static_cast<std::int32_t>(plan.problems.size());
  return result;
}

QString OutputSummary(const OutputResult& result, const QString& target) {
  if (!result.Written()) return result.failure + QStringLiteral("。書き出していません。");
  QString text = QStringLiteral("%1 問を %2 に書き出しました。").arg(result.written).arg(target);
  if (result.leftOut > 0)
    text += QStringLiteral("\n%1 問は書き出していません（詳細を参照）。").arg(result.leftOut);
  return text;
}

QString OutputDetails(const OutputResult& result) {
  QStringList lines;
  for (const Finding& notice : result.notices) lines << WindowFindingLine(notice);
  return lines.join(QLatin1Char('\n'));
}

QString ChosenCaption(const ProblemChoice& chosen, const QString& caption) {
  if (chosen.All()) return caption;
  // For example, a choice of 3 problems puts "選んだ 3 問で" before the caption; choosing all leaves
  // the caption unchanged.
  return QStringLiteral("選んだ %1 問で").arg(chosen.numbers.size()) + caption;
}

void RunOutputAction(QWidget* window, const QString& setPath, const OutputType& type,
                     const PageOptions& page, const ProblemChoice& chosen) {
  const QString caption = ChosenCaption(chosen, QString::fromUtf16(type.caption));
  const QString target = AskOutputPath(window, setPath, type, caption);
  if (target.isEmpty()) return;
  // The window's action always passes false for withKey, so it never writes the key.
  const OutputResult result = WriteOutputFor(setPath, target, type, false, page, chosen);
  const bool clean = result.Written() && result.leftOut == 0;
  // Uses a warning instead of information when nothing was written or any problem was left out.
  // WA_DeleteOnClose and open() let the box free itself after it is shown without blocking.
  auto* box = new QMessageBox(clean ? QMessageBox::Information : QMessageBox::Warning, caption,
                              OutputSummary(result, target), QMessageBox::Ok, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(QStringLiteral("outputResult"));
  box->setTextFormat(Qt::PlainText);  // names and texts are never markup
  box->setDetailedText(OutputDetails(result));
  box->open();
}
