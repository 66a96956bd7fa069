#include "publish_app/learner_actions.h"

#include <QMessageBox>

#include "publish/checked_file.h"
#include "publish_app/window_finding_text.h"
#include "publish_app/worksheet_parts_dialog.h"
#include "publish_app/worksheet_preview.h"

namespace {

// A file's name and the system's words are shown as they are, never as
// markup, whatever they look like.
void Warn(QWidget* window, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("ワークシート"), text, QMessageBox::Ok,
                  window);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void PreviewWorksheetFor(QWidget* window, const QString& setPath) {
  const std::optional<WorksheetChoice> choice = ChooseWorksheet(window);
  if (!choice) return;
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(setPath);
  if (!file->Loaded()) {
    Warn(window, file->failure);
    return;
  }
  // A position some answer does not reach: say which problems, print nothing.
  const OutputPlan plan = PlanOutput(file->check, OutputKind::Worksheet);
  const std::vector<Finding> beyond = AskBeyondAnswers(plan.problems, choice->options.ask);
  if (!beyond.empty()) {
    QStringList lines;
    for (const Finding& finding : beyond) lines << WindowFindingLine(finding);
    Warn(window, lines.join(QLatin1Char('\n')));
    return;
  }
  ShowWorksheetPreview(window, *file->set, file->check, choice->parts, choice->options);
}
