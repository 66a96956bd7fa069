#include "publish_app/learner_actions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include "publish/checked_file.h"
#include "publish/same_file.h"
#include "publish_app/page_command.h"
#include "publish_app/publish_output.h"
#include "publish_app/worksheet_parts_dialog.h"
#include "publish_app/worksheet_preview.h"

std::optional<QString> ExportPracticePage(const QString& setPath, const QString& outPath,
                                          int* published) {
  if (SameFile(setPath, outPath)) return QStringLiteral("問題ファイルそのものには書き出せません。");
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(setPath);
  if (!file->Loaded()) return file->failure;
  int count = 0;
  for (const CheckedProblem& checked : file->check.problems)
    if (checked.Publishable()) ++count;
  if (published != nullptr) *published = count;
  if (count == 0) return QStringLiteral("練習ページに載せられる問題がありません。");
  if (const std::optional<QString> failure = SavePracticePage(outPath, *file->set, file->check))
    return QStringLiteral("%1 を書き出せません: %2").arg(outPath, *failure);
  return std::nullopt;
}

void WritePracticePageFor(QWidget* window, const QString& setPath) {
  const QFileInfo set(setPath);
  QFileDialog dialog(window, QStringLiteral("練習ページの保存"),
                     set.dir().filePath(set.completeBaseName() + QStringLiteral(".html")),
                     QStringLiteral("練習ページ (*.html)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString out = dialog.selectedFiles().front();
  int published = 0;
  if (const std::optional<QString> failure = ExportPracticePage(setPath, out, &published)) {
    QMessageBox::warning(window, QStringLiteral("練習ページ"), *failure);
    return;
  }
  if (auto* main = qobject_cast<QMainWindow*>(window))
    main->statusBar()->showMessage(
        QStringLiteral("練習ページを書き出しました（%1 問）: %2").arg(published).arg(out));
}

void PreviewWorksheetFor(QWidget* window, const QString& setPath) {
  const std::optional<WorksheetParts> parts = ChooseWorksheetParts(window);
  if (!parts) return;
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(setPath);
  if (!file->Loaded()) {
    QMessageBox::warning(window, QStringLiteral("ワークシート"), file->failure);
    return;
  }
  ShowWorksheetPreview(window, *file->set, file->check, *parts);
}
