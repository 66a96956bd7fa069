#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "publish/import/csv_table.h"
#include "publish/import/mapped_file.h"
#include "publish/import/table_import.h"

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
  // The table the problems come from, never written over; empty for
  // standard input or pasted text.
  QString table;
  // The title of a new set; an appended set keeps its own.
  QString title;
  // Replace an existing set; add the problems after those of an existing set.
  bool force = false;
  bool append = false;
};

// The title a new set gets when none is given: the table's file name
// without its extension, or the set's for standard input.
QString DefaultTitle(const QString& tablePath, const QString& setPath);

// The set to write as the bytes of its file, every line followed by CR LF:
// a new set of `title`, or the set at target.path (its lines as they were)
// with the problems after its own, the problems' code page 932 lines put
// in one buffer of the right size straight from the import. Why not,
// otherwise: a target that is the table, a symbolic link or no regular
// file, an existing set without force or append, a set that cannot be read
// or is no whole set (a NUL byte, lines that make no whole problem: the
// line is named), a title that code page 932 cannot hold.
struct SetText {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::string_view View() const { return {bytes.get(), size}; }
};
struct SetLines {
  SetText lines;
  QString failure;
  std::int32_t existingProblems = 0;
};
SetLines ImportedSetLines(const std::vector<ImportedProblem>& problems, const ImportTarget& target);

// Why a set's bytes are no whole set to add problems to: the first NUL
// byte (the editor would read nothing past it) or lines beyond the last
// whole problem, by line number. Nothing when the set is whole.
std::optional<QString> WholeSetFailure(std::string_view bytes);

// Writes the set's bytes through the one safe output write every output
// takes (never through a link, never onto `table`, the old set kept until
// the new one is whole); the message with the system's reason, otherwise.
std::optional<QString> WriteSet(const SetText& text, const ImportTarget& target);
