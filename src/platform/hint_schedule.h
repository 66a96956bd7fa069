#pragma once

#include <QtGlobal>
#include <optional>

// A hint shows half a second after the pointer comes to rest on its
// control, after 50 milliseconds when the pointer moves on from another
// control whose hint was showing, and hides after two and a half seconds.
inline constexpr int HintPause = 500;
inline constexpr int HintShortPause = 50;
inline constexpr int HintHidePause = 2500;

// When the hint of the control under the pointer shows and hides, from
// what the pointer does; no widget is involved. Each time the pointer comes
// onto a hinted control its hint shows once, however the pointer left that
// control before: for another control, over the window's edge or onto
// another window. Times are milliseconds on a steady clock; a control is
// known by any address that stands for it.
class HintSchedule {
 public:
  using Control = const void*;
  enum class Action { None, Show, Hide };

  // The pointer came onto a hinted control, or moved on it: the hint waits
  // until the pointer has rested for the pause.
  Action PointerOn(Control control, qint64 now);
  // The pointer left the control; its hint, if showing, goes.
  Action PointerOff(Control control, qint64 now);
  // A click on the control: its hint goes and stays away until the pointer
  // comes onto the control again.
  Action Dismiss();
  // What falls due by now: the hint of the control under the pointer
  // shows, or the showing hint hides.
  Action Due(qint64 now);

  // When the next change falls due, if one is waiting.
  std::optional<qint64> NextDue() const;
  // The control under the pointer, or nullptr.
  Control Pointed() const { return pointed_; }
  bool Showing() const { return hideAt_.has_value(); }

 private:
  Control pointed_ = nullptr;
  int pause_ = HintPause;
  // Whether this visit of the control has had its hint.
  bool hinted_ = false;
  std::optional<qint64> showAt_;
  std::optional<qint64> hideAt_;
  // When the pointer last left a control whose hint was showing.
  std::optional<qint64> leftShowingAt_;
};
