#pragma once

#include "platform/ansi_string.h"
#include "platform/string_list.h"

// The two file operations of a problem set. Paths are file-system bytes, as
// the file dialogs return them; messages show them decoded.

// Replaces all lines of `list` with the lines of the file at `path`, read
// with one read into one buffer that the list then keeps. Lines end at CR,
// LF or CR LF; a NUL byte ends the text; a final line end adds no empty
// line. Raises EFOpenError, with `list` as it was, when the file cannot be
// opened or read (missing, a folder, no access).
void ReadProblemFile(TStringList& list, const AnsiString& path);

// Writes every line of `list` followed by CR LF to `path`. The text goes to
// a new file in the same folder, is flushed to disk and only then takes the
// place of the old file, so a failure leaves the old file as it was and no
// other file behind. Raises EFCreateError when the file cannot be created or
// replaced (missing folder, no write permission, a folder of that name) and
// EWriteError when fewer bytes were written than the text holds.
void WriteProblemFile(const TStringList& list, const AnsiString& path);
