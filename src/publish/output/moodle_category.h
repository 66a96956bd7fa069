#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "publish/check/set_check.h"

// The set's category in Moodle XML, as the text of a CDATA section:
// "$course$/top/" and the title as Moodle's importer reads one component of
// a path. The importer takes HTML from it, so & < > are written as entities
// (which also keeps "]]>" out); a "/" is doubled and one at either end gets
// a blank beside it, which the importer trims; a title the importer would
// make no category of (empty, or "top", the name of every bank's root) is
// named "TITLE (問題集)", an empty one "問題集"; and the name is cut at a
// character to what the name column holds: 255 characters (not bytes, in
// PostgreSQL and in MySQL's utf8mb4 alike), an entity counting as written.
std::string MoodleCategoryPath(std::string_view utf8Title);

// What the teacher is told about the category: that the title was cut or
// renamed. Empty when the category is the title as it stands.
std::vector<Finding> MoodleCategoryNotices(std::string_view utf8Title);

// The most characters a category name may take once imported.
inline constexpr std::size_t MoodleCategoryNameCharacters = 255;
