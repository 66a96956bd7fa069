#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "publish/output/output_plan.h"
#include "publish/output/page_options.h"
#include "publish/set/problem_set.h"

// The practice page of a set's plan: one self-contained HTML document in
// UTF-8 (its style, script and data inline, nothing fetched) on which a
// learner puts each problem's choices in order by clicks, taps or keys.
// The plan leaves out problems with an error, so the page never marks a
// right answer wrong; a problem with several right orders accepts each of
// them. The page is handed to `sink` in pieces of about a megabyte, so that
// a large set never needs the whole page in memory.
using PageSink = std::function<void(std::string_view piece)>;
// With the LMS bridge the page also reports each answer and its score to
// the SCORM 1.2 API of the LMS it is opened in (the SCORM package's page).
enum class PageBridge { None, Scorm };
void WritePracticePage(const OutputPlan& plan, const PageOptions& options, const ProblemSet& set,
                       const PageSink& sink, PageBridge bridge = PageBridge::None);
