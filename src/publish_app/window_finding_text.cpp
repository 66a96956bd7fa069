#include "publish_app/window_finding_text.h"

#include <array>
#include <utility>

QString RuleCaption(std::string_view name) {
  static const std::array<std::pair<std::string_view, const char16_t*>, 10> captions{{
      {rule::Lines, u"行数"},
      {rule::Rebuild, u"答えの順"},
      {rule::Empty, u"和文・英文"},
      {rule::Blank, u"空の問題"},
      {rule::Few, u"選択枝の数"},
      {rule::Gap, u"空いた枠"},
      {rule::Ambiguous, u"複数の正解"},
      {rule::Unshuffled, u"並びのまま"},
      {rule::Duplicate, u"重複"},
      {rule::Bytes, u"文字コード"},
  }};
  for (const auto& [rule, caption] : captions)
    if (rule == name) return QString::fromUtf16(caption);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString SeverityCaption(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return QStringLiteral("エラー");
    case Severity::Warning:
      return QStringLiteral("警告");
    case Severity::Note:
      break;
  }
  return QStringLiteral("注意");
}

QString WindowFindingLine(const Finding& finding) {
  const QString where = finding.problem > 0 ? QStringLiteral("問題 %1").arg(finding.problem)
                                            : QStringLiteral("ファイル全体");
  return where + QStringLiteral(": ") + SeverityCaption(finding.severity) + QStringLiteral("［") +
         RuleCaption(finding.rule) + QLatin1Char(' ') +
         QString::fromLatin1(finding.rule.data(), static_cast<qsizetype>(finding.rule.size())) +
         QStringLiteral("］") + finding.message;
}
