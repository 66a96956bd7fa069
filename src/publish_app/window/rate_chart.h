#pragma once

#include <QString>
#include <QWidget>
#include <vector>

// A bar chart of each problem's rate right (0 to 100%), painted with
// QPainter: one bar per problem in the order given, a problem the class
// needs to go over in a stronger colour. It shows only numbers, never a
// learner's text. A click on a bar picks its problem.
class RateChart : public QWidget {
  Q_OBJECT
 public:
  struct Bar {
    std::int32_t number;
    double rate;  // 0..1
    bool hard;
  };

  explicit RateChart(QWidget* parent = nullptr);
  void SetBars(std::vector<Bar> bars);
  void SetCurrent(int index);
  const std::vector<Bar>& Bars() const { return bars_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void picked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRectF PlotArea() const;
  int BarAt(QPointF point) const;

  std::vector<Bar> bars_;
  int current_ = -1;
};
