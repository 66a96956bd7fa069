#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// A button of the companion window that hands the loaded set to an output.
// The window builds one button per entry, in order, after its own "開く"
// and "再検査"; each is enabled while a set is loaded and calls `run` with
// the window (as a dialog parent) and the set's path.
struct WindowAction {
  const char16_t* caption;  // with its "&" key, e.g. u"練習ページ (&P)"
  const char16_t* accessibleName;
  std::function<void(QWidget* window, const QString& setPath)> run;
};

const std::vector<WindowAction>& WindowActions();
