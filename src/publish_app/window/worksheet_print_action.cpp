#include "publish_app/window/worksheet_print_action.h"

#include <QMessageBox>

#include "publish/run/output_run.h"
#include "publish_app/window/window_finding_text.h"
#include "publish_app/window/worksheet_parts_dialog.h"
#include "publish_app/window/worksheet_preview.h"

namespace {

// A file's name and the system's words are shown as they are, never as
// markup, whatever they look like.
void Tell(QWidget* window, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QStringLiteral("ワークシート"), text, QMessageBox::Ok, window);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void PreviewWorksheetFor(QWidget* window, const QString& setPath, const OutputType& type,
                         const ProblemChoice& chosen) {
  const std::optional<WorksheetChoice> choice =
      ChooseWorksheet(window, setPath, static_cast<int>(chosen.numbers.size()));
  if (!choice) return;
  OutputOptions options;
  options.chosen = chosen;
  options.worksheet = choice->options;
  PreparedOutput prepared = PrepareOutput(type, setPath, options);
  if (prepared.result.stop == OutputStop::Unreadable) {
    Tell(window, QMessageBox::Warning, prepared.result.failure);
    return;
  }
  // A problem too short for an asked position is left out, as on the
  // command line; the teacher is told which before the preview.
  OutputPlan& plan = prepared.plan;
  QStringList leftOut;
  for (std::size_t k = prepared.optionNotices; k < plan.notices.size(); ++k)
    if (plan.notices[k].severity != Severity::Note) leftOut << WindowFindingLine(plan.notices[k]);
  if (prepared.result.stop == OutputStop::NothingToPublish) {
    leftOut << QStringLiteral("印刷できる問題がありません");
    Tell(window, QMessageBox::Warning, leftOut.join(QLatin1Char('\n')));
    return;
  }
  if (!leftOut.isEmpty()) Tell(window, QMessageBox::Information, leftOut.join(QLatin1Char('\n')));
  FindingList().swap(plan.notices);
  ShowWorksheetPreview(window, *prepared.file->set, plan, choice->options, choice->parts, setPath);
}
