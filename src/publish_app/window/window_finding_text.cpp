/*
 * Builds a finding's one-line text by joining its severity, the rule's caption and name in
 * full-width brackets, and its message; WindowFindingLine puts where it lies in front.
 */
#include "publish_app/window/window_finding_text.h"

#include "publish/check/rule_catalogue.h"
#include "publish/check/status_text.h"

QString WindowFindingText(const Finding& finding) {
  // Joined, not formatted: a message may hold "%1".
  return StatusText(finding.severity) + QStringLiteral("［") + RuleCaption(finding.rule) +
         QLatin1Char(' ') + RuleName(finding.rule) + QStringLiteral("］") + finding.message;
}

QString WindowFindingLine(const Finding& finding) {
  // A problem number of zero or below marks a finding of the whole file.
  const QString where = finding.problem > 0 ? QStringLiteral("問題 %1").arg(finding.problem)
                                            : QStringLiteral("ファイル全体");
  return where + QStringLiteral(": ") + WindowFindingText(finding);
}
