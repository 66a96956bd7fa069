#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Problem text written into what the outputs make (a web page, XML, a
// JSON string in a page's script) as UTF-8, escaped for the place it goes.
// Every form reads one table of escapes; a byte that is no character, and a
// control character (tab aside), become U+FFFD, which no reader takes for
// markup and which keeps XML 1.0 well-formed.
enum class Escape : std::uint8_t {
  // Element text and quoted attribute values of a web page:
  // & < > " ' as &amp; &lt; &gt; &quot; &#39;.
  Html,
  // HTML that an importer shows as it stands (Moodle's CDATA, QTI's
  // sentence frame): only & < > escaped, so no "&quot;" is seen as such.
  // With no ">" the text can never end a CDATA section early.
  HtmlCdata,
  // XML element text and attribute values: & < > " ' with &apos;.
  Xml,
  // Inside a JSON string in a <script> block: " \ and tab, and also < > &
  // and U+2028/U+2029 as \u escapes, so no "</script>" or "<!--" can form.
  JsonString,
};

// Appends code page 932 text as UTF-8 in `form`.
void AppendEscaped(std::string& out, std::string_view cp932Text, Escape form);

// The same for text that is already UTF-8 (the program's own literals).
void AppendEscapedUtf8(std::string& out, std::string_view utf8Text, Escape form);
