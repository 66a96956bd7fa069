#pragma once

class QFont;
class QWidget;

// The layout is drawn for a window font whose text height is 12 pixels.
// With a font of another height every place and size is scaled by that
// height / 12, rounding half away from zero.
inline constexpr int DesignTextHeight = 12;

// The text height of the font in pixels: its cell height (ascent + descent).
int TextHeightOf(const QFont& font);

// value * textHeight / 12, rounded to the nearest pixel, half away from zero.
int ScaleByTextHeight(int value, int textHeight);

// Scales the geometry of every direct child of parent.
void ScaleChildren(QWidget* parent, int textHeight);
