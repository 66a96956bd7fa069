#pragma once

#include <QLabel>
#include <optional>

// A caption that sizes itself to its text, or keeps its size, drawing its
// text narrower where it is wider than the label. A right-aligned label
// that sizes itself keeps its right edge, so a growing number grows to the
// left.
//
// A label may be given the edge of the control beside it (on its right, or
// on its left when right-aligned): it then never reaches that edge, and a
// caption wider than the room is drawn narrower to fit, so no face draws
// it over its neighbour and the label keeps its place.
class TLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(bool autoSize READ AutoSize WRITE SetAutoSize)
 public:
  explicit TLabel(QWidget* parent = nullptr);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  void SetCaption(const QString& text);
  // x of the neighbour's near edge, in the parent's coordinates.
  void SetNeighbourEdge(int x);

 private:
  bool autoSize_ = false;
  std::optional<int> neighbourEdge_;
};
