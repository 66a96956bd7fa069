#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "publish/output/problem_choice.h"

class QWidget;

// A button of the companion window that hands the loaded set to an output.
// The window builds one button per entry, in order, after its own "開く"
// and "再検査"; each is enabled while a set is loaded and calls `run` with
// the window (as a dialog parent), the set's path and the problems selected
// in the window's table (none: every problem).
struct WindowAction {
  const char16_t* caption;  // with its "&" key, e.g. u"練習ページ (&P)"
  const char16_t* accessibleName;
  std::function<void(QWidget* window, const QString& setPath, const ProblemChoice& chosen)> run;
};

const std::vector<WindowAction>& WindowActions();
