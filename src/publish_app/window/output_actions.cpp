/*
 * Runs one output of a problem set from the window: AskOutputPath shows a save dialog preset to
 * the set's folder and default file name, WriteOutputFor runs RunOutputFile and turns its result
 * into an OutputResult, and OutputSummary and OutputDetails word that result for a message box.
 * RunOutputAction chains the three and returns as soon as the box is open. The save dialog goes
 * through a single function-static runner, which SetSaveDialogRunner replaces, so every later
 * dialog is answered by it instead of by exec().
 */
#include "publish_app/window/output_actions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "publish/run/output_run.h"
#include "publish_app/window/window_finding_text.h"

namespace {

// Function-local static, so the runner is built on first use and shared by every call for the rest
// of the process.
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
  // The pointer one past the start drops the extension's first character, and front() requires the
  // type to list at least one extension.
  dialog.setDefaultSuffix(QLatin1String(type.extensions.front() + 1));
  // The set's folder, wherever the program was started from.
  dialog.setDirectory(QFileInfo(setPath).absolutePath());
  dialog.selectFile(QFileInfo(DefaultOutputPath(setPath, type)).absoluteFilePath());
  // An empty runner means no test has set one, and the dialog runs modally.
  const int result = Runner() ? Runner()(dialog) : dialog.exec();
  // Cancel or an accepted dialog with no file both give an empty string, which RunOutputAction
  // takes as "do nothing".
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void SetSaveDialogRunner(SaveDialogRunner runner) { Runner() = std::move(runner); }

// Notices reach the result only through the callback, which copies them in whole, so they stay
// empty unless RunOutputFile calls it. The written and left-out counts are copied whatever the
// outcome, and failure decides Written().
OutputResult WriteOutputFor(const QString& setPath, const QString& outPath, const OutputType& type,
                            const OutputOptions& options) {
  OutputResult result;
  const OutputRunResult run =
      RunOutputFile(type, setPath, outPath, options,
                    [&result](const FindingList& notices) { result.notices = notices; });
  result.leftOut = run.leftOut;
  // Nothing to publish gets its own wording here, ahead of whatever failure text the run carries.
  if (run.stop == OutputStop::NothingToPublish)
    result.failure = QStringLiteral("書き出せる問題がありません");
  else if (!run.Written())
    result.failure = run.failure;
  result.written = run.written;
  return result;
}

// Example: 12 written to out.html with 2 left out gives the "12 問を out.html に書き出しました。" line
// followed by a second line saying 2 were not written. A failure gives only the failure text with
// "書き出していません。" appended, whatever the counts.
QString OutputSummary(const OutputResult& result, const QString& target) {
  if (!result.Written()) return result.failure + QStringLiteral("。書き出していません。");
  QString text = QStringLiteral("%1 問を %2 に書き出しました。").arg(result.written).arg(target);
  if (result.leftOut > 0)
    text += QStringLiteral("\n%1 問は書き出していません（詳細を参照）。").arg(result.leftOut);
  return text;
}

QString OutputDetails(const OutputResult& result) {
  QStringList lines;
  // One line per notice, in the order the run reported them.
  for (const Finding& notice : result.notices) lines << WindowFindingLine(notice);
  return lines.join(QLatin1Char('\n'));
}

// With numbers {3, 8, 9} chosen, the caption gains the prefix "選んだ 3 問で"; a choice that takes
// every problem leaves the caption unchanged.
QString ChosenCaption(const ProblemChoice& chosen, const QString& caption) {
  if (chosen.All()) return caption;
  return QStringLiteral("選んだ %1 問で").arg(chosen.numbers.size()) + caption;
}

void RunOutputAction(QWidget* window, const QString& setPath, const OutputType& type,
                     const OutputOptions& options) {
  // The same caption titles both the save dialog and the result box, so both say when only chosen
  // problems go out.
  const QString caption = ChosenCaption(options.chosen, QString::fromUtf16(type.caption));
  const QString target = AskOutputPath(window, setPath, type, caption);
  if (target.isEmpty()) return;
  const OutputResult result = WriteOutputFor(setPath, target, type, options);
  // The information icon only when the file was written and nothing was left out; any failure or
  // left-out problem gets the warning icon.
  const bool clean = result.Written() && result.leftOut == 0;
  auto* box = new QMessageBox(clean ? QMessageBox::Information : QMessageBox::Warning, caption,
                              OutputSummary(result, target), QMessageBox::Ok, window);
  // open() does not wait, so the box deletes itself on close, and the window parent keeps it until
  // then.
  box->setAttribute(Qt::WA_DeleteOnClose);
  // An object name lets the box be found among the window's children.
  box->setObjectName(QStringLiteral("outputResult"));
  box->setTextFormat(Qt::PlainText);  // names and texts are never markup
  box->setDetailedText(OutputDetails(result));
  box->open();
}
