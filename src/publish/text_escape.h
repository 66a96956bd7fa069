#pragma once

#include <string>
#include <string_view>

// Problem text as the outputs write it: escaped for a web page here, for
// XML in xml_text.h, trimmed and titled once for every output.

// Code page 932 text written into a web page as UTF-8, escaped for the place
// it goes. Control characters (tab aside) and bytes that are no character
// become U+FFFD, which no parser reads as markup.
enum class WebEscape {
  Html,        // element text and quoted attribute values: & < > " ' as references
  JsonString,  // inside a JSON string in a <script> block: " \ and also < > & and
               // U+2028/U+2029 as \u escapes, so no "</script>" or "<!--" can form
};

void AppendWebText(std::string& out, std::string_view cp932Text, WebEscape escape);

// The text without the ASCII and full-width blanks at both ends, cut at
// character boundaries.
std::string_view TrimBlanks(std::string_view cp932Text);

// A set's title as every output shows it: trimmed, or "問題集"
// (in code page 932) when it has none.
std::string_view TitleOrFallback(std::string_view cp932Title);
