#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "publish/output_plan.h"

// A set as Moodle XML: a category named after the title, then one ordering
// question per problem of the plan, with every element Moodle's own export
// writes for one. Every option the importer would otherwise default is
// written: left to itself it lays the items out vertically and shows a
// random six of them.
std::string MoodleXml(const OutputPlan& plan, std::string_view title);

// The same XML handed to `write` in pieces of about a megabyte, so that a
// large set is never held whole; stops when `write` returns false.
bool WriteMoodleXml(const OutputPlan& plan, std::string_view title,
                    const std::function<bool(std::string_view)>& write);
