#pragma once

#include <QString>
#include <optional>
#include <string>

#include "platform/string_list.h"
#include "publish/csv_table.h"
#include "publish/mapped_file.h"
#include "publish/table_import.h"

// Reads a whole table file (or standard input for "-"); why it cannot be
// read otherwise. Given `mapOnCut`, a regular file is mapped into memory
// rather than copied, for a process that reads it before it writes
// anything and may end as `mapOnCut` says (see MapFile). Without it the
// file is read, as a window that keeps the bytes must.
struct TableBytes {
  TableText bytes;
  QString failure;
};
TableBytes ReadTableFile(const QString& path, const CutShortExit* mapOnCut = nullptr);

// Where and how imported problems are written.
struct ImportTarget {
  QString path;
  // The title of a new set; an appended set keeps its own.
  QString title;
  // Replace an existing set; add the problems after those of an existing set.
  bool force = false;
  bool append = false;
};

// The title a new set gets when none is given: the table's file name
// without its extension, or the set's for standard input.
QString DefaultTitle(const QString& tablePath, const QString& setPath);

// The lines of the set to write: a new set of `title`, or the set at
// target.path with the problems after its own. Why not, otherwise: an
// existing set without force or append, a set that cannot be read or is no
// whole set, a title that code page 932 cannot hold.
struct SetLines {
  TStringList lines;
  QString failure;
  std::int32_t existingProblems = 0;
};
SetLines ImportedSetLines(const std::vector<ImportedProblem>& problems, const ImportTarget& target);

// Writes the lines with the editor's own writer (code page 932, CR LF, the
// old file kept until the new one is whole); why not, otherwise.
std::optional<QString> WriteSet(const TStringList& lines, const QString& path);
