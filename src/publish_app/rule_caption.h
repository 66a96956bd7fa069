#pragma once

#include <QString>
#include <string_view>

// A rule of the set check as the window names it to the teacher, in
// Japanese ("rebuild" is "組み立て不可"). The ASCII name stays what scripts and
// the command line use; a rule without a caption here is shown by it.
QString RuleCaption(std::string_view rule);

// The ASCII name itself, as a QString.
QString RuleName(std::string_view rule);
