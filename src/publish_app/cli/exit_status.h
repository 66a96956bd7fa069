#pragma once

#include <QtGlobal>

// The exit status of every command of quorvel-publish.
inline constexpr int ExitClean = 0;        // done, nothing to report
inline constexpr int ExitReported = 1;     // done; standard error says what to look at
inline constexpr int ExitNothingDone = 2;  // nothing done

// The rule as the help states it (HelpText gives it in the user's language).
inline constexpr char kExitStatusHelp[] = QT_TRANSLATE_NOOP(
    "CommandHelp",
    "Exit status:\n"
    "  0  done, with nothing to report\n"
    "  1  done; look at standard error (check: errors found; an output: problems\n"
    "     left out)\n"
    "  2  nothing done (bad usage, an unreadable input, the output is the input or\n"
    "     no regular file, nothing to publish, the write failed)\n");
