#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The face every font of the window asks for.
inline constexpr char16_t WindowFaceName[] = u"ＭＳ Ｐゴシック";

// That face is missing outside Windows, and fontconfig maps it to no
// Japanese font by itself; these proportional Gothic faces stand in.
void InstallWindowFaceSubstitutes();

// The window's face at a character height in pixels.
QFont WindowFont(int pixelHeight, bool bold);

// Gives every control of the main window its font and colours.
void ApplyWindowFonts(QWidget* form);
