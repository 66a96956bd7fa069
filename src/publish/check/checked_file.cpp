/*
 * Reads and checks one problem file, keeping a failure text in place of the set when either step
 * throws.
 */
#include "publish/check/checked_file.h"

#include <QFile>

#include "platform/exceptions.h"
#include "publish/common/read_failure.h"

std::unique_ptr<CheckedFile> LoadCheckedFile(const QString& path, FindingFilter keep) {
  auto file = std::make_unique<CheckedFile>();
  file->path = path;
  try {
    file->set = std::make_unique<ProblemSet>(LoadProblemSet(QFile::encodeName(path).toStdString()));
    file->check = CheckSet(*file->set, keep);
  } catch (const Exception& error) {
    // CheckSet can throw after the set has loaded, and the check refers into the set, so both are
    // cleared and Loaded() returns false.
    file->set.reset();
    file->check = SetCheck{};
    file->failure = ReadFailureReason(path, error);
  }
  return file;
}
