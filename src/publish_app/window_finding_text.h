#pragma once

#include <QString>
#include <string_view>

#include "publish/set_check.h"

// The window's text of a finding: in Japanese, with the rule named in
// Japanese and its ASCII name kept beside it for scripts and --json.

// "問題 3: エラー［組み立て不可 rebuild］message"; "ファイル全体: ..." for the set.
QString WindowFindingLine(const Finding& finding);
