#pragma once

#include <string>
#include <string_view>

#include "publish/text_escape.h"

// Appending problem text to XML being written as UTF-8.
namespace xml {

// Appends code page 932 text as UTF-8 with & < > " and ' escaped, so the
// result is safe in element text and in attribute values alike. A byte that
// is no character, and a control character that XML 1.0 forbids, become
// U+FFFD, so the document stays well-formed whatever the problem holds.
void AppendText(std::string& out, std::string_view cp932Text);

// The same for text that is already UTF-8 (the program's own literals).
void AppendUtf8(std::string& out, std::string_view utf8Text);

// Code page 932 text as UTF-8 for HTML inside a CDATA section: only & < >
// are escaped, since an importer that shows the HTML as it stands (Moodle's
// review of the right order) would show "&apos;" and "&quot;" as they are.
// With no ">" the text can never end the section early.
void AppendHtml(std::string& out, std::string_view cp932Text);

// The one trim of every output.
using ::TrimBlanks;

// The sentence frame a learner fills in, "start ____ end", each part
// trimmed and escaped as AppendHtml does (it is element text in QTI and
// CDATA in Moodle); a missing start or end is left out, and an end that
// begins with closing punctuation follows the gap with no blank:
// "He ____.", "May I ____?".
// `gaps` stands where the learner's pieces go (already written as it is to
// appear).
void AppendFrame(std::string& out, std::string_view cp932Start, std::string_view cp932End,
                 std::string_view gaps = "____");

}  // namespace xml
