#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;

// One font's glyph and advance for each character, looked up once: a text
// laid out through it is measured, wrapped and drawn without shaping, which
// is most of the cost of thousands of worksheet pages. Texts with a
// character the font lacks (Covers false) go the shaping way instead.
class GlyphCache {
 public:
  GlyphCache(const QFont& font, const QPaintDevice& device);

  const QRawFont& Font() const { return raw_; }
  bool Covers(QStringView text) const;
  double Advance(QStringView text) const;
  // Appends the text's glyphs with its baseline start at `origin`, each at a
  // whole device unit: a unit is far below what print shows, and whole
  // numbers keep the PDF's glyph positions short.
  void Append(QStringView text, QPointF origin, QList<quint32>& indexes,
              QList<QPointF>& positions) const;
  // Cuts the text into lines no wider than `width` (a single character
  // wider than that gets a line of its own): after a blank where the line
  // has one, otherwise between any two characters, never before closing
  // punctuation. Each line as [begin, end) in the text, blanks at the cut
  // left out.
  std::vector<std::pair<qsizetype, qsizetype>> Wrap(QStringView text, double width) const;

 private:
  struct Glyph {
    quint32 index = 0;
    double advance = 0;
    bool known = false;
  };
  // Glyphs by UTF-16 unit in blocks of 256, made as text reaches them.
  using GlyphBlock = std::array<Glyph, 256>;
  const Glyph& At(char16_t c) const;

  QRawFont raw_;
  mutable std::array<std::unique_ptr<GlyphBlock>, 256> blocks_;
};
