#include "publish/check/rule_catalogue.h"

#include <array>

namespace {

using enum Severity;
using enum RuleSource;

constexpr std::array kRules{
    RuleEntry{rule::Lines, Error, Check, u"行数",
              "the file is not a title and 11 lines per problem,\n"
              "or a NUL byte ends its text early"},
    RuleEntry{rule::Rebuild, Error, Check, u"組み立て不可",
              "no order of the choices rebuilds the English sentence"},
    RuleEntry{rule::BlankChoice, Error, Check, u"空白だけの選択肢",
              "a choice holds nothing but blanks"},
    RuleEntry{rule::Empty, Warning, Check, u"文がない", "no Japanese or no English sentence"},
    RuleEntry{rule::Few, Warning, Check, u"選択肢が少ない", "fewer than two choices"},
    RuleEntry{rule::Gap, Warning, Check, u"空き箱", "an empty choice box before a filled one"},
    RuleEntry{rule::Ambiguous, Warning, Check, u"複数の正解",
              "more than one order rebuilds the sentence"},
    RuleEntry{rule::Unshuffled, Warning, Check, u"未シャッフル",
              "the choices are stored in the answer order"},
    RuleEntry{rule::Duplicate, Warning, Check, u"英文の重複",
              "the same English sentence as an earlier problem"},
    RuleEntry{rule::Blank, Warning, Check, u"空の問題", "every box of the problem is empty"},
    RuleEntry{rule::Bytes, Note, Check, u"文字でないバイト",
              "bytes that are no code page 932 character"},
    RuleEntry{import_rule::Header, Error, Import, u"見出し行",
              "a header row without an English column, or --keep-order\n"
              "without choice columns"},
    RuleEntry{import_rule::Nul, Error, Import, u"NUL 文字", "a cell holds a NUL byte"},
    RuleEntry{import_rule::Encoding, Error, Import, u"Shift_JIS にない文字",
              "a cell holds a character that Shift_JIS lacks"},
    RuleEntry{import_rule::English, Error, Import, u"英文がない",
              "a row without an English sentence"},
    RuleEntry{import_rule::Choices, Error, Import, u"選択肢が多すぎる", "more than seven choices"},
    RuleEntry{import_rule::Marking, Error, Import, u"区切りの誤り",
              "a sentence start, end or \"|\" that does not fit the English"},
    RuleEntry{import_rule::LineBreak, Warning, Import, u"セル内の改行",
              "a line break in a cell became a blank"},
    RuleEntry{rule::Renumbered, Note, Output, u"印刷の番号",
              "a printed sheet numbers its problems apart from the set"},
    RuleEntry{rule::Category, Note, Output, u"Moodle のカテゴリ",
              "Moodle's category is named apart from the title"},
};

}  // namespace

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Error:
      return "error";
    case Warning:
      return "warning";
    case Note:
      return "note";
  }
  return "note";
}

std::span<const RuleEntry> RuleCatalogue() { return kRules; }

const RuleEntry* FindRule(std::string_view name) {
  for (const RuleEntry& entry : kRules)
    if (entry.name == name) return &entry;
  return nullptr;
}

QString RuleName(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString RuleCaption(std::string_view name) {
  const RuleEntry* entry = FindRule(name);
  if (entry == nullptr) return RuleName(name);
  return QString::fromUtf16(entry->caption.data(), static_cast<qsizetype>(entry->caption.size()));
}

std::string RuleHelpLines(RuleSource source) {
  // "  SEVERITY NAME        help": the help starts in one column, or two
  // blanks after a longer name; its later lines start in that column.
  constexpr std::size_t kSeverityWidth = 9;
  constexpr std::size_t kNameWidth = 12;
  constexpr std::size_t kHelpColumn = 2 + kSeverityWidth + kNameWidth;
  std::string lines;
  for (const RuleEntry& entry : kRules) {
    if (entry.source != source) continue;
    std::string line = "  ";
    line += SeverityName(entry.severity);
    line.resize(2 + kSeverityWidth, ' ');
    line += entry.name;
    line += line.size() < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
    for (const char c : entry.help) {
      line += c;
      if (c == '\n') line += std::string(kHelpColumn, ' ');
    }
    lines += line + '\n';
  }
  return lines;
}
