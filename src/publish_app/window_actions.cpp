#include "publish_app/window_actions.h"

const std::vector<WindowAction>& WindowActions() {
  // One line per button; the publishing commands add theirs here.
  static const std::vector<WindowAction> table{};
  return table;
}
