/*
 * Writes a checked set's practice page to a file through QSaveFile, and makes that writer the page
 * command's step in the shared publish path.
 */
#include "publish_app/page_command.h"

#include <QSaveFile>

#include "publish/practice_page.h"
#include "publish_app/publish_output.h"

std::optional<QString> SavePracticePage(const QString& path, const ProblemSet& set,
                                        const SetCheck& check) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  WritePracticePage(set, check, [&](std::string_view piece) {
    const auto size = static_cast<qint64>(piece.size());
    // A short write cancels the save, so the commit below fails and the existing file stays as it
    // was; later pieces are still passed on but never committed.
    if (file.write(piece.data(), size) != size) file.cancelWriting();
  });
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

int RunPage(const QStringList& arguments) {
  return RunPublish(arguments, false, "page FILE -o OUT.html",
                    [](const PublishArguments& parsed, const ProblemSet& set,
                       const SetCheck& check) -> std::optional<QString> {
                      return SavePracticePage(parsed.output, set, check);
                    });
}
