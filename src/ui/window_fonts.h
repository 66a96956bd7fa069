#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

// The face every font of the window asks for.
inline constexpr char16_t WindowFaceName[] = u"ＭＳ Ｐゴシック";

// That face is missing outside Windows, and fontconfig maps it to no
// Japanese font by itself; the first installed of these proportional
// Gothic faces stands in. The choice is made once, here, so that no font
// lookup goes through the missing face (each would search every font).
QStringList DefaultWindowFaceSubstitutes();
void InstallWindowFaceSubstitutes(const QStringList& substitutes = DefaultWindowFaceSubstitutes());

// The family the window's fonts use: the face itself where installed,
// otherwise its stand-in.
QString WindowFamily();

// The window's face at a character height in pixels.
QFont WindowFont(int pixelHeight, bool bold);

// Gives every control of the main window its font and colours.
void ApplyWindowFonts(QWidget* form);
