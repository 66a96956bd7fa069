#pragma once

#include <QString>

class QWidget;

// "ワークシート": asks for the sheet, the key or both (the sheet alone to
// begin with), then shows their print preview.
void PreviewWorksheetFor(QWidget* window, const QString& setPath);
