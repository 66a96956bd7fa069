#include "platform/hint_schedule.h"

#include <algorithm>

HintSchedule::Action HintSchedule::PointerOn(Control control, qint64 now) {
  Action action = Action::None;
  if (control != pointed_) {
    // A leave can be lost (the control hidden under the pointer); coming
    // onto another control ends the visit of the last one all the same.
    if (pointed_ != nullptr) action = PointerOff(pointed_, now);
    pointed_ = control;
    hinted_ = false;
    // The pointer moves on from a showing hint when it has not come to
    // rest anywhere since.
    const bool movingOn = leftShowingAt_ && now - *leftShowingAt_ <= HintPause;
    pause_ = movingOn ? HintShortPause : HintPause;
    leftShowingAt_.reset();
  }
  if (!hinted_) showAt_ = now + pause_;
  return action;
}

HintSchedule::Action HintSchedule::PointerOff(Control control, qint64 now) {
  if (control != pointed_ || pointed_ == nullptr) return Action::None;
  pointed_ = nullptr;
  showAt_.reset();
  if (!hideAt_) return Action::None;
  hideAt_.reset();
  leftShowingAt_ = now;
  return Action::Hide;
}

HintSchedule::Action HintSchedule::Dismiss() {
  showAt_.reset();
  hinted_ = true;
  if (!hideAt_) return Action::None;
  hideAt_.reset();
  return Action::Hide;
}

HintSchedule::Action HintSchedule::Due(qint64 now) {
  if (showAt_ && now >= *showAt_) {
    showAt_.reset();
    hinted_ = true;
    hideAt_ = now + HintHidePause;
    return Action::Show;
  }
  if (hideAt_ && now >= *hideAt_) {
    hideAt_.reset();
    return Action::Hide;
  }
  return Action::None;
}

std::optional<qint64> HintSchedule::NextDue() const {
  if (showAt_ && hideAt_) return std::min(*showAt_, *hideAt_);
  return showAt_ ? showAt_ : hideAt_;
}
