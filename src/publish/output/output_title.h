#pragma once

#include <string>

#include "publish/set/problem_set.h"

// The set's title, blanks trimmed, as UTF-8; "問題集" when it has none. The
// plan (Moodle's category) and the writers (documents' titles) both name
// the set by it.
std::string OutputTitle(const ProblemSet& set);
