#pragma once

#include <vector>

#include "platform/ansi_string.h"
#include "platform/file_dialog.h"

// A file dialog answered by the test: it confirms `answer` or cancels, and
// records the name it proposed each time it was shown.
struct FakeFileDialog : FileDialog {
  bool confirm = true;
  AnsiString answer;
  std::vector<AnsiString> proposed;

  bool Execute() override {
    proposed.push_back(FileName());
    if (!confirm) return false;
    SetFileName(answer);
    return true;
  }
};
