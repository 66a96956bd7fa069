/*
 * Turns a "|"-separated filter string into Qt name filters, shows Qt's own file dialog with them,
 * and reads the result back into FileName and FilterIndex. Execute builds a fresh dialog on each
 * call, runs it through the runner when one is set, and maps the chosen filter back to a 1-based
 * index by its full text or by its description alone.
 */
#include "platform/t_file_dialog.h"

#include <QRegularExpression>

#include "platform/file_path.h"

QStringList TFileDialog::NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read in pairs; a last description without a pattern is dropped, so "Text|*.txt|All"
  // gives only "Text (*.txt)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "*.*" means every file; to Qt it would mean only names with a dot.
    for (QString& pattern : patterns)
      if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')'));
  }
  return filters;
}

namespace {

// The dialog names the selected entry by its whole name filter or, with the
// details hidden, by the description alone.
int IndexOfNameFilter(const QStringList& filters, const QString& selected) {
  static const QRegularExpression details(QStringLiteral("\\s*\\([^()]*\\)$"));
  for (qsizetype i = 0; i < filters.size(); ++i) {
    if (filters[i] == selected) return static_cast<int>(i);
    // Removes a trailing "(...)" and its spaces, so "Text (*.txt)" also matches "Text".
    if (QString(filters[i]).remove(details).simplified() == selected) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool TFileDialog::Execute() {
  QFileDialog dialog(parent_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Shows each entry by its description alone, as given.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(mode_);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (mode_ == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(defaultExt_);

  const QStringList filters = NameFilters(filter_);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // An index out of range, 0 for one, falls back to the first filter.
    const int index = filterIndex_ >= 1 && filterIndex_ <= filters.size() ? filterIndex_ : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!FileName().empty()) dialog.selectFile(PathToQString(FileName()));

  const int result = runner_ ? runner_(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return false;

  SetFileName(PathFromQString(files.first()));
  const int chosen = IndexOfNameFilter(filters, dialog.selectedNameFilter());
  // A filter name that matches no entry leaves the index as it was.
  if (chosen >= 0) filterIndex_ = chosen + 1;
  return true;
}
