#pragma once

#include <QString>

#include "publish/export_file.h"

class QWidget;

// The window's "QTI" and "Moodle" buttons: a save dialog for the package or
// the XML (preset with the set's name beside it), then the export, then a
// message box that says what was written and what was left out.
void ExportQtiFromWindow(QWidget* window, const QString& setPath);
void ExportMoodleFromWindow(QWidget* window, const QString& setPath);

// The message box's text for an export's outcome, and its details (one
// line per notice, "問題 N: message").
QString ExportSummary(const ExportOutcome& outcome, const QString& target);
QString ExportDetails(const ExportOutcome& outcome);
