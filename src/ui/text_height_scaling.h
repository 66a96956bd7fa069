#pragma once

class QFont;
class QWidget;

// The layout is drawn for a window font whose text height is 12 pixels.
// With a font of another height every place and size is scaled by that
// height / 12, as the original platform does for its forms.
inline constexpr int DesignTextHeight = 12;

// Height of "0" in the font, in pixels.
int TextHeightOf(const QFont& font);

// value * textHeight / 12, rounded to the nearest pixel.
int ScaleByTextHeight(int value, int textHeight);

// Scales the geometry of every direct child of parent.
void ScaleChildren(QWidget* parent, int textHeight);
