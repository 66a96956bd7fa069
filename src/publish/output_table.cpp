/*
 * Holds the one table of output kinds and looks rows and default output paths up in it. Each row
 * ties a kind to its command name, extension, help and dialog texts, and the function that writes
 * it.
 */
#include "publish/output_table.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "publish/output_writers.h"
#include "publish/scorm_package.h"
#include "publish/worksheet_output.h"

const std::vector<OutputType>& OutputTypes() {
  // A function-local static, built on the first call, so the returned reference stays valid for
  // the rest of the run.
  static const std::vector<OutputType> table{
      {OutputKind::Page, "page", ".html", "write the set's practice page for a browser",
       u"練習ページ (*.html)", u"練習ページを書き出す", u"練習ページ (&P)", false, WritePageOutput},
      {OutputKind::Worksheet, "worksheet", ".pdf",
       "write the printed worksheet, with its answer key on --key", u"ワークシート (*.pdf)",
       u"ワークシートの保存", u"ワークシート (&W)", true, WriteWorksheetOutput},
      {OutputKind::Qti, "qti", ".zip", "export the set as a QTI 3.0 package",
       u"QTI パッケージ (*.zip)", u"QTI 3.0 パッケージに書き出す", u"QTI (&Q)", false,
       WriteQtiOutput},
      {OutputKind::Moodle, "moodle", ".xml", "export the set as Moodle XML questions",
       u"Moodle XML (*.xml)", u"Moodle XML に書き出す", u"Moodle (&M)", false, WriteMoodleOutput},
      {OutputKind::Scorm, "scorm", ".zip",
       "write the practice page as a SCORM 1.2 package for an LMS", u"SCORM パッケージ (*.zip)",
       u"SCORM 1.2 パッケージに書き出す", u"SCORM (&S)", false,
       [](const OutputPlan& plan, const ProblemSet& set, QIODevice& device, QString& error) {
         // Adapts the SCORM writer to the common signature by passing the plan's page along.
         return WriteScormOutput(plan, plan.page, set, device, error);
       }},
  };
  return table;
}

const OutputType& OutputTypeOf(OutputKind kind) {
  const std::vector<OutputType>& table = OutputTypes();
  // The result of the search is dereferenced without a check, so every kind passed in must have a
  // row in the table.
  return *std::find_if(table.begin(), table.end(),
                       [kind](const OutputType& type) { return type.kind == kind; });
}

QString DefaultOutputPath(const QString& input, const OutputType& type) {
  const QFileInfo info(input);
  // completeBaseName drops only the last suffix: "unit.v2.txt" as a worksheet gives "unit.v2.pdf"
  // in the same directory.
  return QDir(info.path()).filePath(info.completeBaseName() + QLatin1String(type.extension));
}
