/*
 * Draws one bar per problem on a fixed 0 to 100% scale and turns clicks back into bar indexes.
 * SetBars replaces the bars, clears the highlight and rebuilds the spoken description; SetCurrent
 * marks one bar, which is then drawn darker. Painting and hit-testing both work from PlotArea, so
 * a click falls in the same slot its bar is drawn in.
 */
#include "publish_app/window/rate_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

RateChart::RateChart(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("問題ごとの正答率のグラフ"));
  setFocusPolicy(Qt::NoFocus);
}

void RateChart::SetBars(std::vector<Bar> bars) {
  bars_ = std::move(bars);
  // New bars clear the highlight: an index into the old list could point at another problem or
  // past the end.
  current_ = -1;
  QStringList described;
  for (const Bar& bar : bars_)
    described << QStringLiteral("問%1 %2%").arg(bar.number).arg(std::lround(bar.rate * 100));
  // What the bars show, for a screen reader.
  setAccessibleDescription(described.join(QStringLiteral("、")));
  update();
}

void RateChart::SetCurrent(int index) {
  current_ = index;
  update();
}

QSize RateChart::sizeHint() const { return {480, 170}; }
QSize RateChart::minimumSizeHint() const { return {200, 140}; }

QRectF RateChart::PlotArea() const {
  const QFontMetricsF metrics(font());
  // The left margin fits the widest tick label, "100%", plus 8 px. The top leaves one text line
  // for the value above a full bar. The height ends the plot at height() - line - 8, which leaves
  // room below for the problem numbers.
  const double left = metrics.horizontalAdvance(QStringLiteral("100%")) + 8;
  return QRectF(left, metrics.height() + 4, width() - left - 8,
                height() - 2 * metrics.height() - 12);
}

int RateChart::BarAt(QPointF point) const {
  const QRectF plot = PlotArea();
  // Points left of the plot, or at or past its right edge, give -1; mousePressEvent still checks
  // the result against the bar count.
  if (bars_.empty() || point.x() < plot.left() || point.x() >= plot.right()) return -1;
  // Every bar owns an equal slot: with a 400 px plot and 8 bars each slot is 50 px, so a point 130
  // px past the left edge gives index 2.
  return static_cast<int>((point.x() - plot.left()) /
                          (plot.width() / static_cast<double>(bars_.size())));
}

void RateChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const QRectF plot = PlotArea();
  const QFontMetricsF metrics(font());
  painter.setPen(palette().color(QPalette::Mid));
  // Gridlines and labels at 0, 25, 50, 75 and 100%; the pen switches to Text for each label and
  // back to Mid for the next line.
  for (int percent = 0; percent <= 100; percent += 25) {
    const double y = plot.bottom() - plot.height() * percent / 100.0;
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(0, y - metrics.height() / 2, plot.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(percent));
    painter.setPen(palette().color(QPalette::Mid));
  }
  // With no bars only the grid is drawn, and the baseline below is skipped too.
  if (bars_.empty()) return;
  const double slot = plot.width() / static_cast<double>(bars_.size());
  // A bar is 70% of its slot and centred in it, but never narrower than 2 px: a 50 px slot gives a
  // 35 px bar, 7.5 px in from each side.
  const double barWidth = std::max(2.0, slot * 0.7);
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const Bar& bar = bars_[i];
    const double x = plot.left() + slot * static_cast<double>(i) + (slot - barWidth) / 2;
    // Rates outside 0..1 are clamped so a bar never leaves the plot.
    const double h = plot.height() * std::clamp(bar.rate, 0.0, 1.0);
    const QRectF shape(x, plot.bottom() - h, barWidth, h);
    // Colours a colour-blind teacher tells apart: blue, and orange for "go over it".
    QColor colour = bar.hard ? QColor(0xE6, 0x7E, 0x22) : QColor(0x34, 0x6D, 0xC2);
    if (static_cast<int>(i) == current_) colour = colour.darker(140);
    painter.fillRect(shape, colour);
    painter.setPen(palette().color(QPalette::Text));
    // The number's box reaches 15% of a slot past each side of the bar, so wider numbers still fit
    // under a narrow bar.
    const QRectF labelRow(x - slot * 0.15, plot.bottom() + 2, barWidth + slot * 0.3,
                          metrics.height());
    painter.drawText(labelRow, Qt::AlignHCenter | Qt::AlignTop, QString::number(bar.number));
    // The percentage above a bar is drawn only when a slot is at least as wide as "100".
    if (slot >= metrics.horizontalAdvance(QStringLiteral("100")))
      painter.drawText(QRectF(x - slot * 0.15, shape.top() - metrics.height() - 1,
                              barWidth + slot * 0.3, metrics.height()),
                       Qt::AlignHCenter | Qt::AlignBottom,
                       QString::number(std::lround(bar.rate * 100)));
  }
  painter.setPen(palette().color(QPalette::Text));
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

void RateChart::mousePressEvent(QMouseEvent* event) {
  const int index = BarAt(event->position());
  // picked is emitted only for an index that names a bar.
  if (index >= 0 && index < static_cast<int>(bars_.size())) emit picked(index);
}
