#pragma once

#include <QString>
#include <QTextStream>

#include "publish/check/set_check.h"

// The command line's text: every line it prints goes through here, so a
// problem file's control characters never reach the terminal as such.

// `text` with C0 controls, DEL and C1 controls written as escapes: "\x1b",
// "\x7f", "\u0085".
QString TerminalSafe(const QString& text);

// Prints `line` made safe, and a line break.
void PrintLine(QTextStream& stream, const QString& line);

// "FILE:N: severity: [rule] message", as compilers write theirs; the
// severity in the user's language ("エラー"), the rule's name as it is.
QString FindingLine(const QString& file, const Finding& finding);

// A count with its noun: "1 problem", "2 problems", "0 rows"; in Japanese
// "1 問", "エラー 2 件". Every count the command line prints goes through
// here; a new noun needs its line in the table of counts.
QString CountOf(long long count, const char* noun);

// How many columns of a terminal `text` takes: two for a wide character
// (kanji, kana, full-width forms), one for any other.
qsizetype TerminalColumns(const QString& text);
