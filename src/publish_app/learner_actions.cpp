#include "publish_app/learner_actions.h"

#include <QMessageBox>

#include "publish/checked_file.h"
#include "publish_app/worksheet_parts_dialog.h"
#include "publish_app/worksheet_preview.h"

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
