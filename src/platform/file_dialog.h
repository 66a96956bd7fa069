#pragma once

#include "platform/ansi_string.h"

// What the commands see of a file dialog: show it, and the file name it
// proposes before and holds after. The name is a path as the file system
// names it. Confirming replaces the name with the chosen path; a cancel, or
// a dialog that fails to show, answers false and keeps the name.
class FileDialog {
 public:
  virtual ~FileDialog() = default;

  virtual bool Execute() = 0;

  const AnsiString& FileName() const { return fileName_; }
  void SetFileName(const AnsiString& name) { fileName_ = name; }

 private:
  AnsiString fileName_;
};
