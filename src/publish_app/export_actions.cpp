/*
 * Exports a problem set from a window. ExportFromWindow shows a non-native save dialog preset with
 * a name beside the set, runs ExportFile to the chosen path, then shows a plain-text message box.
 * Its summary comes from ExportSummary and its details from ExportDetails. The QTI and Moodle
 * entry points differ only in the target passed.
 */
#include "publish_app/export_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace {

void ExportFromWindow(QWidget* window, const QString& setPath, ExportTarget format) {
  const bool qti = format == ExportTarget::Qti;
  const QFileInfo set(setPath);
  // The suggestion sits in the set's folder with its base name, so "/x/unit3.qvl" becomes
  // "/x/unit3.zip" for QTI.
  const QString suggested =
      QDir(set.absolutePath()).filePath(set.completeBaseName() + (qti ? ".zip" : ".xml"));
  QFileDialog dialog(window, qti ? QStringLiteral("QTI 3.0 パッケージに書き出す")
                                 : QStringLiteral("Moodle XML に書き出す"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(
      {qti ? QStringLiteral("QTI パッケージ (*.zip)") : QStringLiteral("Moodle XML (*.xml)"),
       QStringLiteral("すべてのファイル (*)")});
  // When the teacher types a name with no suffix, the dialog adds "zip" or "xml".
  dialog.setDefaultSuffix(qti ? QStringLiteral("zip") : QStringLiteral("xml"));
  dialog.selectFile(suggested);
  // A cancelled dialog, or one that returns no file, leaves without exporting anything.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString target = dialog.selectedFiles().constFirst();

  const ExportOutcome outcome = ExportFile(format, setPath, target);
  QMessageBox box(outcome.Written() ? QMessageBox::Information : QMessageBox::Warning,
                  dialog.windowTitle(), ExportSummary(outcome, target), QMessageBox::Ok, window);
  box.setTextFormat(Qt::PlainText);  // names and texts are never markup
  box.setDetailedText(ExportDetails(outcome));
  box.exec();
}

}  // namespace

QString ExportSummary(const ExportOutcome& outcome, const QString& target) {
  // A failed export shows only the failure text followed by "nothing was written".
  if (!outcome.Written()) return outcome.failure + QStringLiteral("。書き出していません。");
  QString text = QStringLiteral("%1 問を %2 に書き出しました。").arg(outcome.exported).arg(target);
  if (outcome.leftOut > 0)
    text += QStringLiteral("\n%1 問は書き出していません（詳細を参照）。").arg(outcome.leftOut);
  return text;
}

QString ExportDetails(const ExportOutcome& outcome) {
  QStringList lines;
  for (const ExportNotice& notice : outcome.notices)
    lines << (notice.problem > 0
                  ? QStringLiteral("問題 %1: %2").arg(notice.problem).arg(notice.message)
                  : notice.message);
  return lines.join(QLatin1Char('\n'));
}

void ExportQtiFromWindow(QWidget* window, const QString& setPath) {
  ExportFromWindow(window, setPath, ExportTarget::Qti);
}

void ExportMoodleFromWindow(QWidget* window, const QString& setPath) {
  ExportFromWindow(window, setPath, ExportTarget::Moodle);
}
