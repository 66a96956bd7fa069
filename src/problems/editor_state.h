#pragma once

#include <cstdint>
#include <memory>

#include "platform/ansi_string.h"
#include "platform/string_list.h"

// The main window's own data: the problem set, the position of the problem
// on show, and the path last confirmed in a file dialog.
struct EditorState {
  // Lives from FormCreate to FormClose; empty outside that span.
  std::unique_ptr<TStringList> ProblemList;
  // Index of slot 0 of the problem on show: always 1 + 11 * k.
  std::int32_t CurrentIndex = 0;
  // The path as the file system names it.
  AnsiString FileName;
};
