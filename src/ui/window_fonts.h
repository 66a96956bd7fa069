#pragma once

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

// The looks of the main window's controls: font size, weight and colours.
enum class ControlLook {
  Caption,  // the captions beside the boxes
  Box,      // the title box and the problem boxes
  SplitBox,
  Counter,
  Slash,  // the "/" between the counters
  Version,
};

// Gives a control the window's face in its look, and the look's colours.
void ApplyControlLook(QWidget* control, ControlLook look);
