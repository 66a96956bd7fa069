/*
 * Drives a HintSchedule from Qt events. An event filter on each watched control turns pointer
 * events into schedule calls and applies the resulting show or hide. It then re-arms one
 * single-shot timer for the schedule's next due time; that timer's timeout applies Due and re-arms
 * again. pointed_ is a QPointer, so a destroyed control reads as null.
 */
#include "platform/hint_timing.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

int THintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return HintPause;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

THintFilter::THintFilter(QObject* parent) : QObject(parent) {
  clock_.start();
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  // Due runs before Arm, so a show that sets a hide time is followed by a timer for that hide.
  connect(&timer_, &QTimer::timeout, this, [this] {
    Apply(schedule_.Due(clock_.elapsed()));
    Arm();
  });
}

void THintFilter::Watch(QWidget* control) {
  // Moves of a pointer with no button held reach a control only so.
  control->setMouseTracking(true);
  control->installEventFilter(this);
}

bool THintFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr) return false;
  const qint64 now = clock_.elapsed();
  switch (event->type()) {
    case QEvent::ToolTip:
      // Qt's own timing is not used for these controls.
      return true;
    case QEvent::Enter:
      pointed_ = control;
      Apply(schedule_.PointerOn(control, now));
      break;
    case QEvent::MouseMove:
      // Moves with a button held leave the schedule alone.
      if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) return false;
      pointed_ = control;
      Apply(schedule_.PointerOn(control, now));
      break;
    case QEvent::Leave:
    // A hidden control counts as left, since its Leave may never come.
    case QEvent::Hide:
      Apply(schedule_.PointerOff(control, now));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      Apply(schedule_.Dismiss());
      break;
    default:
      return false;
  }
  Arm();
  // Events are only observed, never consumed, so the controls still receive them.
  return false;
}

void THintFilter::Arm() {
  const std::optional<qint64> due = schedule_.NextDue();
  if (!due) {
    timer_.stop();
    return;
  }
  // A due time already past fires at once rather than with a negative delay.
  timer_.start(static_cast<int>(std::max<qint64>(*due - clock_.elapsed(), 0)));
}

void THintFilter::Apply(HintSchedule::Action action) {
  switch (action) {
    case HintSchedule::Action::None:
      return;
    case HintSchedule::Action::Show: {
      QWidget* control = pointed_;
      // The show goes only to the control the schedule still points at, and not to one destroyed
      // meanwhile.
      if (control == nullptr || schedule_.Pointed() != control) return;
      // A modal dialog over the window keeps the window's hints away.
      const QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && modal != control->window()) {
        Apply(schedule_.Dismiss());
        return;
      }
      shownText_ = control->toolTip();
      QToolTip::showText(QCursor::pos(), shownText_, control, QRect(), HintHidePause);
      return;
    }
    case HintSchedule::Action::Hide:
      // Only a hint of ours: a dialog's own hint may be showing instead.
      if (QToolTip::isVisible() && QToolTip::text() == shownText_) QToolTip::hideText();
      shownText_.clear();
      return;
  }
}
