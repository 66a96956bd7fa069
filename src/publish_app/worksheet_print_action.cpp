#include "publish_app/worksheet_print_action.h"

#include <QMessageBox>

#include "publish/checked_file.h"
#include "publish_app/window_finding_text.h"
#include "publish_app/worksheet_parts_dialog.h"
#include "publish_app/worksheet_preview.h"

void PreviewWorksheetFor(QWidget* window, const QString& setPath) {
  const std::optional<WorksheetChoice> choice = ChooseWorksheet(window);
  if (!choice) return;
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(setPath);
  if (!file->Loaded()) {
    QMessageBox::warning(window, QStringLiteral("ワークシート"), file->failure);
    return;
  }
  // A position some answer does not reach: say which problems, print nothing.
  const OutputPlan plan = PlanOutput(file->check, OutputKind::Worksheet);
  const std::vector<Finding> beyond = AskBeyondAnswers(plan.problems, choice->options.ask);
  if (!beyond.empty()) {
    QStringList lines;
    for (const Finding& finding : beyond) lines << WindowFindingLine(finding);
    QMessageBox::warning(window, QStringLiteral("ワークシート"), lines.join(QLatin1Char('\n')));
    return;
  }
  ShowWorksheetPreview(window, *file->set, file->check, choice->parts, choice->options);
}
