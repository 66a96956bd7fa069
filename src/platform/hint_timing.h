#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>

#include "platform/hint_schedule.h"

class QWidget;

// Qt's own hints (those of the file dialogs) wait the same half second.
class THintStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

// Shows the hints (tool tips) of the controls it watches on the times of a
// HintSchedule, in place of Qt's own timing, which brings no hint back
// once the pointer has left the window over its edge.
class THintFilter : public QObject {
  Q_OBJECT
 public:
  explicit THintFilter(QObject* parent = nullptr);
  void Watch(QWidget* control);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(HintSchedule::Action action);
  void Arm();

  HintSchedule schedule_;
  QElapsedTimer clock_;
  QTimer timer_;
  QPointer<QWidget> pointed_;
  QString shownText_;
};
