/*
 * Maps check rule names to the Japanese captions the window shows. RuleCaption scans the fixed
 * table linearly and falls back to the rule's ASCII name when no entry matches.
 */
#include "publish_app/rule_caption.h"

#include <array>
#include <utility>

#include "publish/set_check.h"

namespace {

constexpr std::array<std::pair<std::string_view, const char16_t*>, 13> kCaptions{{
    {rule::Lines, u"行数"},
    {rule::Rebuild, u"組み立て不可"},
    {rule::Empty, u"文がない"},
    {rule::Blank, u"空の問題"},
    {rule::Few, u"選択肢が少ない"},
    {rule::BlankChoice, u"空白だけの選択肢"},
    {rule::Gap, u"空き箱"},
    {rule::Ambiguous, u"複数の正解"},
    {rule::Unshuffled, u"未シャッフル"},
    {rule::Duplicate, u"英文の重複"},
    {rule::Bytes, u"文字でないバイト"},
    {rule::ExtraWord, u"不要語"},
    {rule::Renumbered, u"印刷の番号"},
}};

}  // namespace

QString RuleName(std::string_view rule) {
  // Decoded as Latin-1 by explicit size, since the view need not be null-terminated.
  return QString::fromLatin1(rule.data(), static_cast<qsizetype>(rule.size()));
}

QString RuleCaption(std::string_view rule) {
  for (const auto& [name, caption] : kCaptions)
    if (name == rule) return QString::fromUtf16(caption);
  return RuleName(rule);
}
