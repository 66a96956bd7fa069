#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/ansi_string.h"
#include "platform/string_list.h"

// The two file operations of a problem set. Paths are file-system bytes, as
// the file dialogs return them; messages show them decoded.

// The most lines a set can hold: its line count is a signed 32-bit number.
inline constexpr std::size_t kMaxProblemLines = std::numeric_limits<std::int32_t>::max();

// Replaces all lines of `list` with the lines of the file at `path`, read
// into one buffer that the list then keeps. Lines end at CR, LF or CR LF; a
// NUL byte ends the text; a final line end adds no empty line. Only a
// regular file is read, to its end whatever size it claims; nothing is
// opened in a way that could wait. Raises EFOpenError, with `list` as it
// was, when the file cannot be opened or read (missing, a folder, a FIFO, a
// socket or a device, no access), and EOutOfMemory, with `list` as it was,
// when it holds more than `maxLines` lines (tests lower the limit).
void ReadProblemFile(TStringList& list, const AnsiString& path,
                     std::size_t maxLines = kMaxProblemLines);

// The bytes ReadProblemFile reads, with the same checks and the same
// EFOpenError, before they are cut into lines (CutProblemLines cuts them).
struct ProblemFileText {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};
ProblemFileText ReadProblemFileText(const AnsiString& path);

// Writes every line of `list` followed by CR LF to `path`, keeping the
// file's identity: its links, owner, mode and extended attributes (ACLs
// among them); a symbolic link stays and its target gets the text. The
// text goes to a new file in the same folder that is flushed and then
// renamed onto the old one, folder flushed too. Where a new file could not
// keep the identity (a second link, an owner the process cannot give), the
// file is written in place instead, after a whole copy of it was flushed
// beside it, so that a whole set survives any failure or kill. Raises
// EFCreateError when the file cannot be created or replaced (missing
// folder, no write permission, a folder, FIFO, socket or device of that
// name, a name too long) and EWriteError when a write or a flush failed
// (a full disk); either way the old file is left as it was.
void WriteProblemFile(const TStringList& list, const AnsiString& path);
