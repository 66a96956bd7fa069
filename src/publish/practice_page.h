#pragma once

#include <string>

#include "publish/problem_set.h"
#include "publish/set_check.h"

// The practice page of a checked set: one self-contained HTML document in
// UTF-8 (its style, script and data inline, nothing fetched) on which a
// learner puts each problem's choices in order by clicks, taps or keys.
// Problems with an error are left out, so the page never marks a right
// answer wrong; a problem with several right orders accepts each of them.
std::string PracticePage(const ProblemSet& set, const SetCheck& check);
