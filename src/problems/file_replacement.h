#pragma once

#include <QString>
#include <functional>

#include "platform/ansi_string.h"

// Writes a file's new content from its start into the descriptor it is
// given; false when a write fell short.
using ContentWriter = std::function<bool(int fd)>;

struct ReplaceOptions {
  // File systems without unnamed files (FAT, for one) give the temporary
  // file a name from the start; tests turn this off to take that route.
  bool unnamedTemporaryFiles = true;
};

// Puts the content that `write` produces in place of the file at `path`,
// or creates it, so that the file keeps what makes it that file: a symbolic
// link is followed and stays; links, owner, mode and extended attributes
// are kept. A new file of a short name of its own beside the target gets
// the content and the old file's owner, attributes and mode, is flushed
// and renamed onto it, and the folder is flushed. Where the new file could
// not keep them (a second link, an owner or attribute the process cannot
// give), the file is written in place instead: first a whole copy of it is
// flushed beside it under such a name, then the file is written, cut to
// its new length and flushed, then the copy is removed, so that at every
// moment the file or the copy holds the whole old content or the file the
// whole new one. `name` is the path as messages show it. Raises
// EFCreateError when the file cannot be created or replaced (the target is
// no regular file, or gives no write access) and EWriteError when a write
// or flush fails; either way the old file is as it was.
void ReplaceFile(const AnsiString& path, const QString& name, const ContentWriter& write,
                 const ReplaceOptions& options = {});
