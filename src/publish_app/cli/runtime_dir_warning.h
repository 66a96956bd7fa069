#pragma once

// Qt warns on standard error that XDG_RUNTIME_DIR is not set whenever a
// command lays out text in a shell without it (cron, ssh, a container).
// The command writes no file there and the teacher can do nothing about it,
// so the command line lets that one warning go and passes on every other.
void DropRuntimeDirWarning();
