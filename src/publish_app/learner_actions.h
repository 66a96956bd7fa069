#pragma once

#include <QString>
#include <optional>

class QWidget;

// The companion window's learner-side buttons.

// "練習ページ": asks where to write the set's practice page (Qt's save
// dialog, preset to the set's name with .html), writes it and says so in
// the window's status bar, or shows why not.
void WritePracticePageFor(QWidget* window, const QString& setPath);

// "ワークシート": asks for the sheet, the key or both (the sheet alone to
// begin with), then shows their print preview.
void PreviewWorksheetFor(QWidget* window, const QString& setPath);

// The page's write itself: reads and checks the set again, refuses to
// write over it, and writes the page. Returns a message for the teacher
// when nothing was written.
std::optional<QString> ExportPracticePage(const QString& setPath, const QString& outPath,
                                          int* published = nullptr);
