/*
 * Exports one problem file. ExportFile refuses a target that is the source itself, then loads and
 * checks the set and takes the notices and counts from PlanExport. Only after that does it write
 * through WriteExport into a QSaveFile, and WriteExport picks the writer by target. Each failure,
 * including a caught Exception, ends as text in ExportOutcome::failure.
 */
#include "publish/export_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/exceptions.h"
#include "publish/moodle_category.h"
#include "publish/moodle_xml.h"
#include "publish/qti_package.h"
#include "publish/same_file.h"
#include "publish/set_check.h"

bool WriteExport(ExportTarget format, const ExportPlan& plan, const ProblemSet& set,
                 const QString& fallbackTitle, QIODevice& device) {
  const std::string title = SetTitle(set, fallbackTitle);
  // Reports false on a short write as well as on an error, since QIODevice::write may take fewer
  // bytes than asked.
  auto write = [&device](std::string_view bytes) {
    return device.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
  };
  if (format == ExportTarget::Moodle) return WriteMoodleXml(plan, title, write);
  WriteQtiPackage(plan, title, device);
  return true;
}

ExportOutcome ExportFile(ExportTarget format, const QString& source, const QString& target) {
  ExportOutcome outcome;
  if (SameFile(source, target)) {
    outcome.failure = QStringLiteral("書き出し先 %1 は問題ファイルそのものです").arg(target);
    return outcome;
  }
  try {
    const ProblemSet set = LoadProblemSet(QFile::encodeName(source).toStdString());
    const SetCheck check = CheckSet(set);
    ExportPlan plan = PlanExport(check, format);
    outcome.notices = std::move(plan.notices);
    if (format == ExportTarget::Moodle)
      for (ExportNotice& notice :
           MoodleCategoryNotices(SetTitle(set, QFileInfo(source).completeBaseName())))
        outcome.notices.push_back(std::move(notice));
    // The counts are set before the empty check, so an outcome that fails for having nothing to
    // write still says how many were left out.
    outcome.exported = static_cast<std::int32_t>(plan.problems.size());
    outcome.leftOut = plan.leftOut;
    if (plan.problems.empty()) {
      outcome.failure = QStringLiteral("書き出せる問題がありません");
      return outcome;
    }
    QSaveFile file(target);
    // The chain stops at the first failure, so commit runs only after a full write; an uncommitted
    // QSaveFile leaves the target as it was.
    if (!file.open(QIODevice::WriteOnly) ||
        !WriteExport(format, plan, set, QFileInfo(source).completeBaseName(), file) ||
        !file.commit()) {
      outcome.failure =
          QStringLiteral("ﾌｧｲﾙ %1 を作成できません (%2)").arg(target, file.errorString());
    }
  } catch (const Exception& error) {
    outcome.failure = error.Message();
  }
  return outcome;
}
