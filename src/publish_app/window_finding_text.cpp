/*
 * Formats one finding as a single line: where it is, its severity, the rule's caption and ASCII
 * name in brackets, then the message.
 */
#include "publish_app/window_finding_text.h"

#include "publish/status_text.h"
#include "publish_app/rule_caption.h"

QString WindowFindingLine(const Finding& finding) {
  // A problem number of 0 or less marks a finding about the whole file.
  const QString where = finding.problem > 0 ? QStringLiteral("問題 %1").arg(finding.problem)
                                            : QStringLiteral("ファイル全体");
  return where + QStringLiteral(": ") + StatusText(finding.severity) + QStringLiteral("［") +
         RuleCaption(finding.rule) + QLatin1Char(' ') +
         QString::fromLatin1(finding.rule.data(), static_cast<qsizetype>(finding.rule.size())) +
         QStringLiteral("］") + finding.message;
}
