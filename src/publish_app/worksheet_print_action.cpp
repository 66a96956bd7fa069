/*
 * Runs the worksheet button. It asks for the parts and layout, loads and checks the set, plans the
 * chosen problems and opens the preview. A cancelled dialog, an unreadable file, positions beyond
 * some answer or no problem to print each stops it with at most one warning box, and nothing is
 * printed.
 */
#include "publish_app/worksheet_print_action.h"

#include <QMessageBox>

#include "publish/checked_file.h"
#include "publish_app/window_finding_text.h"
#include "publish_app/worksheet_parts_dialog.h"
#include "publish_app/worksheet_preview.h"

void PreviewWorksheetFor(QWidget* window, const QString& setPath, const ProblemChoice& chosen) {
  const std::optional<WorksheetChoice> choice =
      ChooseWorksheet(window, setPath, static_cast<int>(chosen.numbers.size()));
  // Cancelling stops before the file is read.
  if (!choice) return;
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(setPath, PlanReads);
  if (!file->Loaded()) {
    QMessageBox::warning(window, QStringLiteral("ワークシート"), file->failure);
    return;
  }
  // A position some answer does not reach: say which problems, print nothing.
  OutputPlan plan = PlanOutput(file->check, OutputKind::Worksheet, file->set.get(), chosen);
  // The dialog's options replace the plan's before the positions are tested against its problems.
  plan.worksheet = choice->options;
  const std::vector<Finding> beyond = AskBeyondAnswers(plan.problems, choice->options.ask);
  if (!beyond.empty()) {
    QStringList lines;
    for (const Finding& finding : beyond) lines << WindowFindingLine(finding);
    QMessageBox::warning(window, QStringLiteral("ワークシート"), lines.join(QLatin1Char('\n')));
    return;
  }
  if (plan.problems.empty()) {
    QMessageBox::warning(window, QStringLiteral("ワークシート"),
                         QStringLiteral("印刷できる問題がありません"));
    return;
  }
  FindingList().swap(plan.notices);
  ShowWorksheetPreview(window, *file->set, plan, choice->parts, setPath);
}
