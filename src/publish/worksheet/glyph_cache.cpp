/*
 * Caches one raw font's glyph index and advance for each UTF-16 unit, so worksheet text can be
 * checked, measured, placed and wrapped without Qt shaping every string. At makes a block of 256
 * entries on the first use of any unit in it. It marks each looked-up entry known, so a character
 * the font lacks is looked up only once. Covers, Advance, Append and Wrap all read through At.
 */
#include "publish/worksheet/glyph_cache.h"

#include <QPaintDevice>
#include <cmath>

namespace {

// Characters that may not start a line.
bool IsClosing(char16_t c) {
  static constexpr char16_t kClosing[] = u"、。，．）」』】〕！？：；ー,.!?;:)]";
  // The range loop also visits the literal's terminating zero, which the test skips.
  for (char16_t closing : kClosing)
    if (closing != 0 && closing == c) return true;
  return false;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\u3000'; }

}  // namespace

GlyphCache::GlyphCache(const QFont& font, const QPaintDevice& device)
    : raw_(QRawFont::fromFont(font)) {
  // Points to device pixels: a 10.5-point font at 300 dpi gets 10.5 × 300 / 72 = 43.75. Advances
  // then come out in device units.
  raw_.setPixelSize(font.pointSizeF() * device.logicalDpiY() / 72.0);
}

const GlyphCache::Glyph& GlyphCache::At(char16_t c) const {
  std::unique_ptr<GlyphBlock>& block = blocks_[c >> 8];
  if (!block) block = std::make_unique<GlyphBlock>();
  Glyph& glyph = (*block)[c & 0xff];
  if (glyph.known) return glyph;
  glyph.known = true;
  const QChar character(c);
  const QList<quint32> indexes = raw_.glyphIndexesForString(QString(character));
  // A unit that yields no single glyph, or glyph 0, keeps index 0 and advance 0. Covers then
  // rejects any text that contains it.
  if (indexes.size() == 1 && indexes.front() != 0) {
    glyph.index = indexes.front();
    glyph.advance = raw_.advancesForGlyphIndexes(indexes).front().x();
  }
  return glyph;
}

bool GlyphCache::Covers(QStringView text) const {
  // An invalid raw font covers nothing, so all text takes the shaping way.
  if (!raw_.isValid()) return false;
  for (QChar c : text)
    if (At(c.unicode()).index == 0) return false;
  return true;
}

double GlyphCache::Advance(QStringView text) const {
  double width = 0;
  for (QChar c : text) width += At(c.unicode()).advance;
  return width;
}

void GlyphCache::Append(QStringView text, QPointF origin, QList<quint32>& indexes,
                        QList<QPointF>& positions) const {
  // Unrounded advances add up along the line and each position is rounded on its own, so rounding
  // errors do not accumulate.
  const double y = std::round(origin.y());
  double x = origin.x();
  for (QChar c : text) {
    const Glyph& glyph = At(c.unicode());
    indexes.append(glyph.index);
    positions.append(QPointF(std::round(x), y));
    x += glyph.advance;
  }
}

std::vector<std::pair<qsizetype, qsizetype>> GlyphCache::Wrap(QStringView text,
                                                              double width) const {
  std::vector<std::pair<qsizetype, qsizetype>> lines;
  qsizetype begin = 0;
  while (begin < text.size()) {
    while (begin < text.size() && IsBlank(text[begin].unicode())) ++begin;
    // Leading blanks of each line are skipped, and a tail made only of blanks adds no line.
    if (begin == text.size()) break;
    double used = 0;
    qsizetype end = begin;
    qsizetype lastBlank = -1;
    while (end < text.size()) {
      const char16_t c = text[end].unicode();
      const double advance = At(c).advance;
      // An overflowing character breaks the line unless it is first on it or is closing
      // punctuation. A first character gets a line of its own; closing punctuation hangs past the
      // width instead of starting the next line.
      if (used + advance > width && end > begin && !IsClosing(c)) break;
      if (IsBlank(c)) lastBlank = end;
      used += advance;
      ++end;
    }
    // With begin 0 and overflow at 40, a last blank at 30 (past 20) becomes the cut. A blank at 10
    // would leave the cut at 40.
    qsizetype cut = end;
    // English breaks at its last blank, unless that leaves the line half empty.
    if (end < text.size() && lastBlank > begin + (end - begin) / 2) cut = lastBlank;
    // Blanks before the cut are dropped from the shown range. Blanks after it are skipped when the
    // next line begins.
    qsizetype shown = cut;
    while (shown > begin && IsBlank(text[shown - 1].unicode())) --shown;
    lines.emplace_back(begin, shown);
    begin = cut;
  }
  return lines;
}
