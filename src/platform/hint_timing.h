#pragma once

#include <QObject>
#include <QProxyStyle>

// Hints show half a second after the pointer comes to rest on a control
// and hide after two and a half seconds.
inline constexpr int HintPause = 500;
inline constexpr int HintHidePause = 2500;

class THintStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

// Installed on a window: shows its controls' hints for HintHidePause.
class THintFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
