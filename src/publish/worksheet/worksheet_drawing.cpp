/*
 * Gathers what one worksheet page draws into batched lists, then paints them in one pass or hands
 * them out through Runs and the getters. The lists are glyph runs grouped by font and baseline,
 * Qt-shaped texts, shades, solid and dashed boxes, and rules. Geometry is rounded to whole device
 * units as it is added. A line's GlyphCache pointer identifies its font and supplies the raw font
 * in Runs, so the cache must outlive the page's lines. Clear empties every list for reuse, and the
 * pens from SetPens survive it.
 */
#include "publish/worksheet/worksheet_drawing.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "publish/worksheet/glyph_cache.h"

namespace {

QRectF OnUnits(const QRectF& rect) {
  const double left = std::round(rect.left());
  const double top = std::round(rect.top());
  return {left, top, std::round(rect.right()) - left, std::round(rect.bottom()) - top};
}

QLineF OnUnits(const QLineF& line) {
  return {std::round(line.x1()), std::round(line.y1()), std::round(line.x2()),
          std::round(line.y2())};
}

}  // namespace

void WorksheetPage::AddText(const GlyphCache& glyphs, QPointF origin, QStringView text) {
  if (text.isEmpty()) return;
  // Rounded as GlyphCache::Append rounds y, so texts at 99.8 and 100.2 share one line.
  const double baseline = std::round(origin.y());
  // Lines are added top to bottom, so the line to join is near the end.
  auto line = std::find_if(lines_.rbegin(), lines_.rend(), [&](const Line& begun) {
    return begun.glyphs == &glyphs && begun.baseline == baseline;
  });
  // A line below one of the same font just drawn goes on in its run: the
  // text keeps its reading order with fewer text objects.
  if (line == lines_.rend() && !lines_.empty() && lines_.back().glyphs == &glyphs)
    line = lines_.rbegin();
  // A new line is begun only when neither a matching line nor the last run fits, and rbegin then
  // points at it.
  if (line == lines_.rend()) {
    lines_.push_back(Line{&glyphs, baseline, {}, {}});
    line = lines_.rbegin();
  }
  // Each glyph carries its own y, so a run joined from the line above can span several baselines.
  glyphs.Append(text, origin, line->indexes, line->positions);
}

void WorksheetPage::AddShaped(const QFont& font, QPointF baseline, const QString& text) {
  // A zero-size rect marks a single line, and Draw's isEmpty test picks the baseline form of
  // drawText for it.
  shaped_.push_back({font, QRectF(baseline, QSizeF()), 0, text});
}

void WorksheetPage::AddShaped(const QFont& font, const QRectF& rect, int flags,
                              const QString& text) {
  shaped_.push_back({font, rect, flags, text});
}

void WorksheetPage::AddBox(const QRectF& box, bool cut) {
  (cut ? cutBoxes_ : boxes_).push_back(OnUnits(box));
}

void WorksheetPage::AddShade(const QRectF& box) { shades_.push_back(OnUnits(box)); }

void WorksheetPage::AddRule(const QLineF& line) { rules_.push_back(OnUnits(line)); }

bool WorksheetPage::Empty() const {
  return lines_.empty() && shaped_.empty() && shades_.empty() && boxes_.empty() &&
         cutBoxes_.empty() && rules_.empty();
}

void WorksheetPage::Clear() {
  lines_.clear();
  shaped_.clear();
  shades_.clear();
  boxes_.clear();
  cutBoxes_.clear();
  rules_.clear();
}

std::vector<QGlyphRun> WorksheetPage::Runs() const {
  std::vector<QGlyphRun> runs;
  runs.reserve(lines_.size());
  for (const Line& line : lines_) {
    // One QGlyphRun per Line, using the raw font of the cache that line was built from.
    QGlyphRun& run = runs.emplace_back();
    run.setRawFont(line.glyphs->Font());
    run.setGlyphIndexes(line.indexes);
    run.setPositions(line.positions);
  }
  return runs;
}

void WorksheetPage::Draw(QPainter& painter) const {
  if (!shades_.empty()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 225, 225));
    // Shades go first and without a pen, so boxes, rules and text lie on top of them.
    painter.drawRects(shades_.data(), static_cast<int>(shades_.size()));
  }
  painter.setBrush(Qt::NoBrush);
  if (!boxes_.empty()) {
    painter.setPen(QPen(Qt::black, boxPen_));
    painter.drawRects(boxes_.data(), static_cast<int>(boxes_.size()));
  }
  if (!cutBoxes_.empty()) {
    painter.setPen(QPen(Qt::black, boxPen_, Qt::DashLine));
    painter.drawRects(cutBoxes_.data(), static_cast<int>(cutBoxes_.size()));
  }
  if (!rules_.empty()) {
    painter.setPen(QPen(Qt::black, rulePen_));
    painter.drawLines(rules_.data(), static_cast<int>(rules_.size()));
  }
  painter.setPen(Qt::black);
  // Glyph positions are already absolute, so every run is drawn at the origin.
  for (const QGlyphRun& run : Runs()) painter.drawGlyphRun(QPointF(), run);
  for (const Shaped& text : shaped_) {
    // Shaped text is painted after the glyph runs, each with its own font.
    painter.setFont(text.font);
    if (text.rect.isEmpty())
      painter.drawText(text.rect.topLeft(), text.text);
    else
      painter.drawText(text.rect, text.flags, text.text);
  }
}
