#include "publish/worksheet_output.h"

#include <malloc.h>

#include <QPdfWriter>

#include "publish/output_writers.h"
#include "publish/worksheet_layout.h"

bool WriteWorksheetOutput(const OutputPlan& plan, const ProblemSet& set, QIODevice& device,
                          QString& error) {
  // Qt's PDF engine grows and frees a large buffer for every page; without
  // these glibc hands that memory back and faults it in again each time.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  QPdfWriter pdf(&device);
  pdf.setTitle(QString::fromStdString(OutputTitle(set)));
  pdf.setCreator(QStringLiteral("quorvel-publish"));
  UseWorksheetPage(pdf);
  if (PaintWorksheet(pdf, set, plan,
                     plan.withKey ? WorksheetParts::SheetAndKey : WorksheetParts::Sheet))
    return true;
  error = QStringLiteral("the worksheet could not be laid out");
  return false;
}
