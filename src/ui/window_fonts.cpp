/*
 * Maps each control look to a pixel height, a weight and a colour, and chooses once which font
 * family the window's fonts use. InstallWindowFaceSubstitutes writes the chosen family into a
 * function-local static, and WindowFamily, WindowFont and ApplyControlLook all read that same
 * value. Until the install runs, the static holds the face itself. Fonts built before the install
 * therefore ask for the face even where it is missing.
 */
#include "ui/window_fonts.h"

#include <QColor>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace {

const QColor clTeal(0x00, 0x80, 0x80);
const QColor clNavy(0x00, 0x00, 0x80);
const QColor clBlack(0x00, 0x00, 0x00);
const QColor clGreen(0x00, 0x80, 0x00);
const QColor clAqua(0x00, 0xFF, 0xFF);

struct LookSpec {
  int pixelHeight;
  bool bold;
  QColor color;  // invalid: the system's window-text colour
};

// Every enumerator of ControlLook has a case here, and the colour in each case follows LookSpec's
// rule for an invalid colour.
LookSpec SpecOf(ControlLook look) {
  switch (look) {
    case ControlLook::Caption:
      return {12, false, clTeal};
    case ControlLook::Box:
      return {15, true, clBlack};
    case ControlLook::SplitBox:
      return {15, true, clGreen};
    case ControlLook::Counter:
      return {21, true, clNavy};
    case ControlLook::Slash:
      return {16, true, QColor()};
    case ControlLook::Version:
      return {15, true, clAqua};
  }
  // Reached only for a value outside the enumerators: the caption size, with no colour.
  return {12, false, QColor()};
}

// Initialised on first use, so a font asked for before any install still gets a family.
QString& ChosenFamily() {
  static QString family = QString::fromUtf16(WindowFaceName);
  return family;
}

}  // namespace

QStringList DefaultWindowFaceSubstitutes() {
  return {QStringLiteral("VL PGothic"), QStringLiteral("IPAPGothic")};
}

void InstallWindowFaceSubstitutes(const QStringList& substitutes) {
  const QString face = QString::fromUtf16(WindowFaceName);
  ChosenFamily() = face;
  // If neither the face nor any substitute is installed, the face stays chosen.
  if (QFontDatabase::hasFamily(face)) return;
  for (const QString& family : substitutes) {
    if (QFontDatabase::hasFamily(family)) {
      ChosenFamily() = family;
      return;
    }
  }
}

QString WindowFamily() { return ChosenFamily(); }

QFont WindowFont(int pixelHeight, bool bold) {
  QFont font(WindowFamily());
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void ApplyControlLook(QWidget* control, ControlLook look) {
  const LookSpec spec = SpecOf(look);
  control->setFont(WindowFont(spec.pixelHeight, spec.bold));
  // Slash leaves the palette untouched, so it keeps the colours it inherits.
  if (!spec.color.isValid()) return;
  QPalette palette = control->palette();
  // A line edit paints its typed text with Text, other widgets paint with WindowText.
  const QPalette::ColorRole role =
      qobject_cast<QLineEdit*>(control) != nullptr ? QPalette::Text : QPalette::WindowText;
  palette.setColor(role, spec.color);
  // The version text stands on green.
  if (look == ControlLook::Version) palette.setColor(QPalette::Window, clGreen);
  control->setPalette(palette);
}
