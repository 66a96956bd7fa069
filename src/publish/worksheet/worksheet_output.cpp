/*
 * Writes the worksheet as a PDF onto the given device. It sets the document title and creator and
 * uses the A4 worksheet page, then paints the sheet, followed by the key when `withKey` is set. A
 * failed layout fills `error` and returns false.
 */
#include "publish/worksheet/worksheet_output.h"

#include <QPdfWriter>

#include "publish/output/output_title.h"
#include "publish/worksheet/worksheet_layout.h"

bool WriteWorksheetOutput(const OutputPlan& plan, const OutputOptions& options,
                          const ProblemSet& set, QIODevice& device, QString& error) {
  QPdfWriter pdf(&device);
  pdf.setTitle(QString::fromStdString(OutputTitle(set)));
  pdf.setCreator(QStringLiteral("quorvel-publish"));
  UseWorksheetPage(pdf);
  if (PaintWorksheet(pdf, set, plan, options.worksheet,
                     options.withKey ? WorksheetParts::SheetAndKey : WorksheetParts::Sheet))
    return true;
  error = QStringLiteral("the worksheet could not be laid out");
  return false;
}
