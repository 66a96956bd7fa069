#pragma once

#include <QString>

#include "publish/check/finding.h"

// The window's one text of a finding, wherever it shows one (the problem's
// detail, the set's label, a row's tooltip, the import's preview): in
// Japanese, the rule named by its caption with its ASCII name kept beside
// it for scripts and --json.

// "エラー［組み立て不可 rebuild］message".
QString WindowFindingText(const Finding& finding);

// The same after where it is, for a list of findings of many problems:
// "問題 3: エラー［組み立て不可 rebuild］message"; "ファイル全体: ..." for the set.
QString WindowFindingLine(const Finding& finding);

// Findings one a line, each as WindowFindingText writes it.
template <typename Findings>
QString WindowFindingTexts(const Findings& findings) {
  QString text;
  for (const Finding& finding : findings) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += WindowFindingText(finding);
  }
  return text;
}
