#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

class GlyphCache;
class QPainter;

// What one worksheet page draws, in device units: its text as glyph runs,
// at most one run per font and line (the lines of a paragraph share one),
// so that the PDF gets one text object for a line instead of one for
// every piece of it; its boxes and rules, each kind drawn with one pen.
// Edges sit on whole device units, far below what print shows, so the
// PDF's numbers stay short.
class WorksheetPage {
 public:
  // A single line of text from the cache, its baseline start at `origin`;
  // it joins the line of the same font on the same baseline, or else the
  // run just drawn when that has the same font.
  void AddText(const GlyphCache& glyphs, QPointF origin, QStringView text);
  // Text the cache cannot draw (a character its font lacks), shaped by Qt:
  // a line at a baseline, or a paragraph wrapped in `rect` with `flags`.
  void AddShaped(const QFont& font, QPointF baseline, const QString& text);
  void AddShaped(const QFont& font, const QRectF& rect, int flags, const QString& text);
  void AddBox(const QRectF& box, bool cut);
  void AddShade(const QRectF& box);
  void AddRule(const QLineF& line);

  void SetPens(double box, double rule) {
    boxPen_ = box;
    rulePen_ = rule;
  }
  bool Empty() const;
  void Clear();

  // The page's glyph runs, in the order their lines were begun.
  std::vector<QGlyphRun> Runs() const;
  const std::vector<QRectF>& Shades() const { return shades_; }
  const std::vector<QRectF>& Boxes() const { return boxes_; }
  const std::vector<QRectF>& CutBoxes() const { return cutBoxes_; }
  const std::vector<QLineF>& Rules() const { return rules_; }
  double BoxPen() const { return boxPen_; }
  double RulePen() const { return rulePen_; }

  // Paints the page: grey shades under the boxes, then boxes, rules and text.
  void Draw(QPainter& painter) const;

 private:
  struct Line {
    const GlyphCache* glyphs;
    double baseline;
    QList<quint32> indexes;
    QList<QPointF> positions;
  };
  struct Shaped {
    QFont font;
    QRectF rect;  // a line's baseline start is its top-left; 0 by 0
    int flags = 0;
    QString text;
  };
  std::vector<Line> lines_;
  std::vector<Shaped> shaped_;
  std::vector<QRectF> shades_, boxes_, cutBoxes_;
  std::vector<QLineF> rules_;
  double boxPen_ = 1;
  double rulePen_ = 1;
};
