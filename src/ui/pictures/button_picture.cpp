/*
 * Loads pictures from the resource tree and turns them into button pixmaps or the program's icon.
 * Both functions return null when the resource is missing.
 */
#include "ui/pictures/button_picture.h"

#include <QImage>

namespace {

QImage LoadPicture(const QString& name) {
  return QImage(QStringLiteral(":/pictures/%1.xpm").arg(name));
}

}  // namespace

QPixmap ButtonPicture(const QString& name) {
  const QImage strip = LoadPicture(name);
  if (strip.isNull()) return {};
  // The strip's height is the cell's side: a strip 32 pixels high gives a 32 by 32 left cell.
  const int cell = strip.height();
  QImage picture = strip.copy(0, 0, cell, cell).convertToFormat(QImage::Format_ARGB32);
  // The bottom-left pixel gives the background colour, and every pixel of exactly that colour
  // becomes fully transparent.
  const QRgb transparent = picture.pixel(0, cell - 1);
  for (int y = 0; y < cell; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < cell; ++x) {
      if (line[x] == transparent) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return QPixmap::fromImage(picture);
}

QIcon ProgramIcon() {
  const QImage icon = LoadPicture(QStringLiteral("icon"));
  if (icon.isNull()) return {};
  return QIcon(QPixmap::fromImage(icon));
}
