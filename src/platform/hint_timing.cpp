#include "platform/hint_timing.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

int THintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return HintPause;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool THintFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->toolTip().isEmpty()) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), HintHidePause);
  return true;
}
