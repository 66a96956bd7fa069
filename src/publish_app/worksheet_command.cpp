#include "publish_app/worksheet_command.h"

#include <malloc.h>

#include <QPdfWriter>
#include <QSaveFile>

#include "platform/cp932.h"
#include "publish/worksheet_layout.h"
#include "publish_app/publish_output.h"

int RunWorksheet(const QStringList& arguments) {
  // Qt's PDF engine grows and frees a large buffer for every page; without
  // these glibc hands that memory back and faults it in again each time.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  return RunPublish(arguments, true, "worksheet FILE -o OUT.pdf [--key]",
                    [](const PublishArguments& parsed, const ProblemSet& set,
                       const SetCheck& check) -> std::optional<QString> {
                      QSaveFile file(parsed.output);
                      if (!file.open(QIODevice::WriteOnly)) return file.errorString();
                      {
                        QPdfWriter pdf(&file);
                        pdf.setTitle(cp932::Decode(set.title));
                        pdf.setCreator(QStringLiteral("quorvel-publish"));
                        UseWorksheetPage(pdf);
                        if (!PaintWorksheet(pdf, set, check, parsed.key))
                          return QStringLiteral("the worksheet could not be laid out");
                      }
                      if (!file.commit()) return file.errorString();
                      return std::nullopt;
                    });
}
