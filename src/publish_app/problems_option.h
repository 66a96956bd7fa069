#pragma once

#include <cstdint>
#include <optional>

#include "publish/problem_choice.h"
#include "publish_app/command_table.h"

// --problems LIST: the one declaration every output command and the table
// take, so that each reads and refuses a list the same way.
CommandOption ProblemsOption();

// The problems the command line chose of a set of `count` (every one when
// the option is not given); none, with the usage error said on the
// invocation's error stream, when the list is none.
std::optional<ProblemChoice> ReadProblemsOption(const Invocation& invocation, std::int32_t count);
