#pragma once

#include <QString>
#include <memory>

#include "publish/check/set_check.h"
#include "publish/set/problem_set.h"

// A problem file read and checked, as the companion window shows it: the
// set with its check, or why the file could not be read.
struct CheckedFile {
  QString path;
  std::unique_ptr<ProblemSet> set;  // null when the file could not be read
  SetCheck check;                   // refers into *set
  QString failure;

  bool Loaded() const { return set != nullptr; }
};

// Reads and checks the file; never writes it. The check keeps the findings
// `keep` passes, or all of them.
std::unique_ptr<CheckedFile> LoadCheckedFile(const QString& path, FindingFilter keep = nullptr);
