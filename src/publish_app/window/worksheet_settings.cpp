/*
 * Keeps the worksheet dialog's options for each problem set in a per-user INI file and reads them
 * back. Each call opens its own settings object and enters a group made from the set's path, so
 * reads and writes for one set meet under the same key whatever path reached it. RememberWorksheet
 * writes every field, storing the layout as a word. RememberedWorksheet returns nothing until a
 * layout has been written, then rebuilds each field and bounds the stored numbers.
 */
#include "publish_app/window/worksheet_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace {

// Both functions open their settings here, so reads and writes always find the same file through
// the same format, scope and names.
QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorvel"),
                   QStringLiteral("quorvel-publish"));
}

// One group per set; its path, slashes included, escaped into one name.
QString GroupOf(const QString& setPath) {
  const QFileInfo info(setPath);
  // canonicalFilePath resolves links but is empty for a file that does not exist, so the absolute
  // path is used then and the set still gets a steady group.
  const QString canonical = info.canonicalFilePath();
  const QString path = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
  // Percent encoding turns each slash into %2F, so the whole path is one group name rather than
  // nested groups, and the result is plain ASCII.
  return QStringLiteral("worksheet/") + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

// Cards take precedence over the layout field, so a cards sheet is stored as cards whatever its
// layout holds.
const char* LayoutName(const WorksheetOptions& options) {
  if (options.cards) return "cards";
  return options.layout == WorksheetLayout::Test ? "test" : "drill";
}

}  // namespace

std::optional<WorksheetOptions> RememberedWorksheet(const QString& setPath) {
  QSettings settings = Settings();
  settings.beginGroup(GroupOf(setPath));
  // The layout key marks a set as remembered; without it the caller keeps its own defaults.
  if (!settings.contains(QStringLiteral("layout"))) return std::nullopt;
  WorksheetOptions options;
  const QString layout = settings.value(QStringLiteral("layout")).toString();
  options.cards = layout == QLatin1String("cards");
  // Any word other than test, cards included, reads back as Drill.
  options.layout = layout == QLatin1String("test") ? WorksheetLayout::Test : WorksheetLayout::Drill;
  const int labels = settings.value(QStringLiteral("labels")).toInt();
  // A stored number outside the enum's range leaves the default labels in place.
  if (labels >= 0 && labels <= static_cast<int>(ChoiceLabels::Circled))
    options.labels = static_cast<ChoiceLabels>(labels);
  // labelsGiven is not stored but rebuilt: any style other than Digits counts as given.
  options.labelsGiven = options.labels != ChoiceLabels::Digits;
  // When AskPositions rejects the stored text, options.ask keeps its default.
  if (const std::optional<std::vector<int>> ask =
          AskPositions(settings.value(QStringLiteral("ask")).toString()))
    options.ask = *ask;
  // Tested with contains because RememberWorksheet removes the key when there is no instruction;
  // an empty stored string still counts as one.
  if (settings.contains(QStringLiteral("instruction")))
    options.instruction = settings.value(QStringLiteral("instruction")).toString();
  // A missing value reads as 1, and the clamp keeps a hand-edited 0 or 9 within 1 to 4.
  options.variants = std::clamp(settings.value(QStringLiteral("variants"), 1).toInt(), 1, 4);
  options.shuffleProblems = settings.value(QStringLiteral("shuffleProblems")).toBool();
  // A missing seed reads as 0.
  options.seed = settings.value(QStringLiteral("seed")).toUInt();
  options.section = settings.value(QStringLiteral("section")).toString();
  // A missing value reads as 0, which this clamp keeps, although the command line accepts only 1
  // to 100.
  options.points = std::clamp(settings.value(QStringLiteral("points")).toInt(), 0, 100);
  options.nameLine = settings.value(QStringLiteral("nameLine")).toBool();
  return options;
}

void RememberWorksheet(const QString& setPath, const WorksheetOptions& options) {
  QSettings settings = Settings();
  settings.beginGroup(GroupOf(setPath));
  settings.setValue(QStringLiteral("layout"), QLatin1String(LayoutName(options)));
  settings.setValue(QStringLiteral("labels"), static_cast<int>(options.labels));
  QStringList ask;
  for (int position : options.ask) ask << QString::number(position);
  // Positions are joined as 2,4, the form AskPositions parses when they are read back.
  settings.setValue(QStringLiteral("ask"), ask.join(QLatin1Char(',')));
  // Removing the key keeps no instruction distinct from an empty one on the next read.
  if (options.instruction)
    settings.setValue(QStringLiteral("instruction"), *options.instruction);
  else
    settings.remove(QStringLiteral("instruction"));
  settings.setValue(QStringLiteral("variants"), options.variants);
  settings.setValue(QStringLiteral("shuffleProblems"), options.shuffleProblems);
  settings.setValue(QStringLiteral("seed"), options.seed);
  settings.setValue(QStringLiteral("section"), options.section);
  settings.setValue(QStringLiteral("points"), options.points);
  settings.setValue(QStringLiteral("nameLine"), options.nameLine);
}
