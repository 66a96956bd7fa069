#pragma once

#include <string>
#include <string_view>

// Problem text as every output shows it: trimmed and titled once for all,
// and the sentence frame of the LMS questions. Escaping is text_escape.h's.

// The text without the ASCII and full-width blanks at both ends, cut at
// character boundaries.
std::string_view TrimBlanks(std::string_view cp932Text);

// A set's title as every output shows it: trimmed, or "問題集"
// (in code page 932) when it has none.
std::string_view TitleOrFallback(std::string_view cp932Title);

// The sentence frame a learner fills in, "start ____ end", each part
// trimmed and escaped as Escape::HtmlCdata (it is element text in QTI and
// CDATA in Moodle); a missing start or end is left out, and an end that
// begins with closing punctuation follows the gap with no blank:
// "He ____.", "May I ____?".
// `gaps` stands where the learner's pieces go (already written as it is to
// appear).
void AppendFrame(std::string& out, std::string_view cp932Start, std::string_view cp932End,
                 std::string_view gaps = "____");
