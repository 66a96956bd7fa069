#include "ui/window_fonts.h"

#include <QFontDatabase>
#include <QLabel>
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

struct ControlLook {
  const char* name;
  int pixelHeight;
  bool bold;
  QColor color;  // invalid: the system's window-text colour
};

const ControlLook kLooks[] = {
    {"Label4", 12, false, clTeal},  {"Label5", 12, false, clTeal},  {"Label6", 12, false, clTeal},
    {"Label7", 12, false, clTeal},  {"Label8", 12, false, clTeal},  {"Label9", 12, false, clTeal},
    {"Label10", 12, false, clTeal}, {"Edit1", 15, true, clBlack},   {"Edit2", 15, true, clBlack},
    {"Edit3", 15, true, clBlack},   {"Edit4", 15, true, clBlack},   {"Edit5", 15, true, clBlack},
    {"Edit6", 15, true, clBlack},   {"Edit7", 15, true, clBlack},   {"Edit8", 15, true, clBlack},
    {"Edit9", 15, true, clBlack},   {"Edit10", 15, true, clBlack},  {"Edit11", 15, true, clBlack},
    {"Edit12", 15, true, clBlack},  {"Edit13", 15, true, clGreen},  {"Label1", 21, true, clNavy},
    {"Label2", 21, true, clNavy},   {"Label3", 16, true, QColor()}, {"StaticText1", 15, true, clAqua},
};

}  // namespace

QString& ChosenFamily() {
  static QString family = QString::fromUtf16(WindowFaceName);
  return family;
}

QStringList DefaultWindowFaceSubstitutes() {
  return {QStringLiteral("VL PGothic"), QStringLiteral("IPAPGothic")};
}

void InstallWindowFaceSubstitutes(const QStringList& substitutes) {
  const QString face = QString::fromUtf16(WindowFaceName);
  ChosenFamily() = face;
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

void ApplyWindowFonts(QWidget* form) {
  form->setFont(WindowFont(12, false));
  for (const ControlLook& look : kLooks) {
    auto* control = form->findChild<QWidget*>(QLatin1String(look.name));
    if (control == nullptr) continue;
    control->setFont(WindowFont(look.pixelHeight, look.bold));
    if (!look.color.isValid()) continue;
    QPalette palette = control->palette();
    const QPalette::ColorRole role =
        qobject_cast<QLineEdit*>(control) != nullptr ? QPalette::Text : QPalette::WindowText;
    palette.setColor(role, look.color);
    control->setPalette(palette);
  }
  // The version text stands on green.
  if (auto* version = form->findChild<QWidget*>(QStringLiteral("StaticText1"))) {
    QPalette palette = version->palette();
    palette.setColor(QPalette::Window, clGreen);
    version->setPalette(palette);
  }
}
