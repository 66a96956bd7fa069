#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>
#include <unordered_map>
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

  bool Covers(QStringView text) const;
  double Advance(QStringView text) const;
  // The text as one run with its baseline start at (0, 0).
  QGlyphRun Run(QStringView text) const;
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
  };
  const Glyph& At(char16_t c) const;

  QRawFont raw_;
  mutable std::unordered_map<char16_t, Glyph> glyphs_;
};
