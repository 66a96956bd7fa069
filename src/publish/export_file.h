#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <vector>

#include "publish/export_plan.h"

// What exporting one problem file came to.
struct ExportOutcome {
  // Empty when the file was written; otherwise why nothing was written.
  QString failure;
  std::vector<ExportNotice> notices;
  std::int32_t exported = 0;
  std::int32_t leftOut = 0;
  bool Written() const { return failure.isEmpty(); }
};

// Exports the problem file `source` to `target` (a QTI 3.0 package or Moodle
// XML). The file is replaced only once the whole export is on disk, and never
// when it would be the source itself or when no problem can be exported.
ExportOutcome ExportFile(ExportTarget format, const QString& source, const QString& target);

// Writes the export of a set already read and checked to `device`; false
// when a write fails. The title falls back to `fallbackTitle` when blank.
bool WriteExport(ExportTarget format, const ExportPlan& plan, const ProblemSet& set,
                 const QString& fallbackTitle, QIODevice& device);
