#pragma once

#include <QString>

class QWidget;

// "ワークシート": the print preview of the set's worksheet and its key.
void PreviewWorksheetFor(QWidget* window, const QString& setPath);
