/*
 * Two paths count as one file when their absolute forms match or the filesystem finds them
 * equivalent; a check that fails, such as for a missing file, counts as different.
 */
#include "publish/common/same_file.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

bool SameFile(const QString& first, const QString& second) {
  if (QFileInfo(first).absoluteFilePath() == QFileInfo(second).absoluteFilePath()) return true;
  std::error_code error;
  return std::filesystem::equivalent(QFile::encodeName(first).toStdString(),
                                     QFile::encodeName(second).toStdString(), error);
}
