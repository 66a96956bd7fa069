/*
 * Checks the button pictures stored as XPM resources, and what ButtonPicture and ProgramIcon make
 * of them. Each strip is loaded from ":/pictures/<name>.xpm" and converted to ARGB32. It must be
 * two square cells side by side, use only colours from the sixteen-colour set, and have olive in
 * the bottom-left pixel of each cell; the right cell may hold only olive, grey and white.
 * ButtonPicture(name) is then compared pixel by pixel with the left cell: stored olive must come
 * out fully transparent, and every other pixel must be unchanged. The program icon is checked at
 * 32 and 16 pixels.
 */
#include "ui/pictures/button_picture.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

namespace {

// The colours any strip, and any opaque pixel of the icon, may use. The set is built once, as a
// function-local static, on the first call.
const QSet<QRgb>& VgaPalette() {
  static const QSet<QRgb> palette = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                     0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                     0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                     0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  return palette;
}

// The colour that marks pixels ButtonPicture must make fully transparent, as the picture slot
// checks.
constexpr QRgb Olive = 0xFF808000;

// bottom() and right() of a QRect are top+height-1 and left+width-1, hence the inclusive bounds.
// For example, QRect(16, 0, 16, 16) visits x 16..31 and y 0..15, which is 256 pixels.
QSet<QRgb> Colours(const QImage& image, QRect area) {
  QSet<QRgb> colours;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// The strip as stored, both cells.
QImage Strip(const QString& name) {
  // Every strip is read in one format whatever the XPM loads as. A missing resource gives a null
  // image, which strip() reports with the name.
  return QImage(QStringLiteral(":/pictures/%1.xpm").arg(name))
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class ButtonPictureTest : public QObject {
  Q_OBJECT
 private slots:
  void strip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRgb>>("shown");  // colours the normal cell must show
    // Each strip is twice as wide as it is high: 32x16 gives cells of 16, and close's 36x18 gives
    // cells of 18.
    QTest::newRow("open") << "open" << QSize(32, 16)
                          << QList<QRgb>{0xFFFFFFFF, 0xFF000000, 0xFFFFFF00};
    QTest::newRow("save") << "save" << QSize(32, 16)
                          << QList<QRgb>{0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF0000FF,
                                         0xFF808080};
    QTest::newRow("forward") << "forward" << QSize(32, 16) << QList<QRgb>{0xFFFF0000, 0xFF000000};
    QTest::newRow("back") << "back" << QSize(32, 16) << QList<QRgb>{0xFFFF0000, 0xFF000000};
    QTest::newRow("close") << "close" << QSize(36, 18)
                           << QList<QRgb>{0xFF000080, 0xFF800080, 0xFFFF00FF, 0xFF00FFFF,
                                          0xFFFFFFFF, 0xFF008000, 0xFF000000};
  }

  // Two square cells of the 16-colour palette, olive in the bottom-left
  // corner, the disabled cell drawn in grey and white only.
  void strip() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QList<QRgb>, shown);
    const QImage strip = Strip(name);
    QVERIFY2(!strip.isNull(), qPrintable(name));
    QCOMPARE(strip.size(), size);
    // The cell side is taken from the height because the strip is two cells wide; the right cell
    // starts at x = cell.
    const int cell = size.height();
    const QSet<QRgb> all = Colours(strip, strip.rect());
    QVERIFY(all.size() <= 16);
    // QSet::contains with a set holds only when every colour of the strip is in the palette.
    QVERIFY(VgaPalette().contains(all));
    QCOMPARE(strip.pixel(0, cell - 1), Olive);
    // (0, cell-1) and (cell, cell-1) are the bottom-left pixels of the left and right cells.
    QCOMPARE(strip.pixel(cell, cell - 1), Olive);

    const QSet<QRgb> normal = Colours(strip, QRect(0, 0, cell, cell));
    for (QRgb colour : shown)
      QVERIFY2(normal.contains(colour), qPrintable(QString::number(colour, 16)));
    const QSet<QRgb> disabled = Colours(strip, QRect(cell, 0, cell, cell));
    // The disabled cell must hold exactly these three colours: none missing and none extra.
    QCOMPARE(disabled, (QSet<QRgb>{Olive, 0xFF808080, 0xFFFFFFFF}));
  }

  // Runs over the same rows as strip. The shown column is fetched there but not used here.
  void picture_data() { strip_data(); }

  // The left cell, olive cleared, every other pixel kept as drawn.
  void picture() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage strip = Strip(name);
    const QImage picture = ButtonPicture(name).toImage().convertToFormat(QImage::Format_ARGB32);
    const int cell = size.height();
    QCOMPARE(picture.size(), QSize(cell, cell));
    QCOMPARE(qAlpha(picture.pixel(0, cell - 1)), 0);
    int drawn = 0;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        const QRgb stored = strip.pixel(x, y);
        // Only alpha is checked for olive pixels, since the colour left in a transparent pixel
        // does not matter.
        if (stored == Olive) {
          QCOMPARE(qAlpha(picture.pixel(x, y)), 0);
        } else {
          QCOMPARE(picture.pixel(x, y), stored);
          ++drawn;
        }
      }
    }
    // Not just a few stray pixels: at least a fifth of the cell is drawn.
    QVERIFY2(drawn * 5 >= cell * cell, qPrintable(QString::number(drawn)));
  }

  // A name with no matching resource yields a null picture.
  void unknownPictureIsNull() { QVERIFY(ButtonPicture(QStringLiteral("nothing")).isNull()); }

  void programIcon() {
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    const QImage image =
        icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QSet<QRgb> opaque;
    int transparent = 0;
    // Counts distinct colours. Fully transparent values with different RGB each count once toward
    // the total of 16.
    for (QRgb colour : Colours(image, image.rect())) {
      if (qAlpha(colour) == 0)
        ++transparent;
      else
        opaque.insert(colour);
    }
    QVERIFY(opaque.size() + transparent <= 16);
    QVERIFY(VgaPalette().contains(opaque));
    // At least four opaque colours, so a blank or nearly blank icon fails.
    QVERIFY(opaque.size() >= 4);
    // Only the size of the 16-pixel pixmap is checked, not its colours.
    QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
  }
};

QTEST_MAIN(ButtonPictureTest)
#include "button_picture_test.moc"
