#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "publish/output_plan.h"
#include "publish/problem_set.h"
#include "publish/set_check.h"

// The practice page of a checked set: one self-contained HTML document in
// UTF-8 (its style, script and data inline, nothing fetched) on which a
// learner puts each problem's choices in order by clicks, taps or keys.
// Problems with an error are left out, so the page never marks a right
// answer wrong; a problem with several right orders accepts each of them.
std::string PracticePage(const ProblemSet& set, const SetCheck& check);

// The page of the plan's problems handed to `sink` in pieces of about a
// megabyte, so that a large set never needs the whole page in memory.
using PageSink = std::function<void(std::string_view piece)>;
// With the LMS bridge the page also reports each answer and its score to
// the SCORM 1.2 API of the LMS it is opened in (the SCORM package's page).
enum class PageBridge { None, Scorm };
void WritePracticePage(const OutputPlan& plan, const ProblemSet& set, const PageSink& sink,
                       PageBridge bridge = PageBridge::None);
