#pragma once

#include <QLabel>

// A caption that sizes itself to its text. A right-aligned label keeps its
// right edge, so a growing number grows to the left.
class TLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(bool autoSize READ AutoSize WRITE SetAutoSize)
 public:
  explicit TLabel(QWidget* parent = nullptr);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  void SetCaption(const QString& text);

 private:
  bool autoSize_ = false;
};
