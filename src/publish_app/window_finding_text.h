#pragma once

#include <QString>
#include <string_view>

#include "publish/set_check.h"

// The window's text of a finding: in Japanese, with the rule named in
// Japanese and its ASCII name kept beside it for scripts and --json.

// The rule's Japanese name, "答えの順" for "rebuild"; the ASCII name for a
// rule it does not know.
QString RuleCaption(std::string_view rule);

// "エラー", "警告", "注意".
QString SeverityCaption(Severity severity);

// "問題 3: エラー［答えの順 rebuild］message"; "ファイル全体: ..." for the set.
QString WindowFindingLine(const Finding& finding);
