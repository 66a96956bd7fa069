/*
 * Holds the one table of every rule a finding can name, and answers lookups on it: by name for the
 * entry, the Japanese caption or the plain name, and by source for the command line's help text.
 * The table's order is the order RuleCatalogue returns and RuleHelpLines prints. A lookup scans
 * the twenty entries in turn, and RuleCaption falls back to the ASCII name when the scan finds
 * nothing.
 */
#include "publish/check/rule_catalogue.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace {

using enum Severity;
using enum RuleSource;

// QT_TRANSLATE_NOOP only marks each help text for translation tooling and leaves the English
// literal in the table; RuleHelpLines translates it when printing, under the same "RuleHelp"
// context.
constexpr std::array kRules{
    RuleEntry{rule::Lines, Error, Check, u"行数",
              QT_TRANSLATE_NOOP("RuleHelp",
                                "the file is not a title and 11 lines per problem,\n"
                                "or a NUL byte ends its text early")},
    RuleEntry{
        rule::Rebuild, Error, Check, u"組み立て不可",
        QT_TRANSLATE_NOOP("RuleHelp", "no order of the choices rebuilds the English sentence")},
    RuleEntry{rule::BlankChoice, Error, Check, u"空白だけの選択肢",
              QT_TRANSLATE_NOOP("RuleHelp", "a choice holds nothing but blanks")},
    RuleEntry{rule::Empty, Warning, Check, u"文がない",
              QT_TRANSLATE_NOOP("RuleHelp", "no Japanese or no English sentence")},
    RuleEntry{rule::Few, Warning, Check, u"選択肢が少ない",
              QT_TRANSLATE_NOOP("RuleHelp", "fewer than two choices")},
    RuleEntry{rule::Gap, Warning, Check, u"空き箱",
              QT_TRANSLATE_NOOP("RuleHelp", "an empty choice box before a filled one")},
    RuleEntry{rule::Ambiguous, Warning, Check, u"複数の正解",
              QT_TRANSLATE_NOOP("RuleHelp", "more than one order rebuilds the sentence")},
    RuleEntry{rule::Unshuffled, Warning, Check, u"未シャッフル",
              QT_TRANSLATE_NOOP("RuleHelp", "the choices are stored in the answer order")},
    RuleEntry{rule::Duplicate, Warning, Check, u"英文の重複",
              QT_TRANSLATE_NOOP("RuleHelp", "the same English sentence as an earlier problem")},
    RuleEntry{rule::Blank, Warning, Check, u"空の問題",
              QT_TRANSLATE_NOOP("RuleHelp", "every box of the problem is empty")},
    RuleEntry{rule::Bytes, Note, Check, u"文字でないバイト",
              QT_TRANSLATE_NOOP("RuleHelp", "bytes that are no code page 932 character")},
    RuleEntry{import_rule::Header, Error, Import, u"見出し行",
              QT_TRANSLATE_NOOP("RuleHelp",
                                "a header row without an English column, or --keep-order\n"
                                "without choice columns")},
    RuleEntry{import_rule::Nul, Error, Import, u"NUL 文字",
              QT_TRANSLATE_NOOP("RuleHelp", "a cell holds a NUL byte")},
    RuleEntry{import_rule::Encoding, Error, Import, u"Shift_JIS にない文字",
              QT_TRANSLATE_NOOP("RuleHelp", "a cell holds a character that Shift_JIS lacks")},
    RuleEntry{import_rule::English, Error, Import, u"英文がない",
              QT_TRANSLATE_NOOP("RuleHelp", "a row without an English sentence")},
    RuleEntry{import_rule::Choices, Error, Import, u"選択肢が多すぎる",
              QT_TRANSLATE_NOOP("RuleHelp", "more than seven choices")},
    RuleEntry{import_rule::Marking, Error, Import, u"区切りの誤り",
              QT_TRANSLATE_NOOP("RuleHelp",
                                "a sentence start, end or \"|\" that does not fit the English")},
    RuleEntry{import_rule::LineBreak, Warning, Import, u"セル内の改行",
              QT_TRANSLATE_NOOP("RuleHelp", "a line break in a cell became a blank")},
    RuleEntry{
        rule::Renumbered, Note, Output, u"印刷の番号",
        QT_TRANSLATE_NOOP("RuleHelp", "a printed sheet numbers its problems apart from the set")},
    RuleEntry{rule::Category, Note, Output, u"Moodle のカテゴリ",
              QT_TRANSLATE_NOOP("RuleHelp", "Moodle's category is named apart from the title")},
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
  // Reached only for a value outside the three enumerators, such as one made by a cast; it falls
  // back to the mildest name.
  return "note";
}

std::span<const RuleEntry> RuleCatalogue() { return kRules; }

// Names compare byte for byte, so a name is found only if its case and hyphens match exactly.
const RuleEntry* FindRule(std::string_view name) {
  for (const RuleEntry& entry : kRules)
    if (entry.name == name) return &entry;
  return nullptr;
}

QString RuleName(std::string_view name) {
  // Rule names are ASCII, so Latin-1 decoding gives the same characters.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString RuleCaption(std::string_view name) {
  const RuleEntry* entry = FindRule(name);
  if (entry == nullptr) return RuleName(name);
  // Captions are UTF-16 literals, so their code units are copied without decoding.
  return QString::fromUtf16(entry->caption.data(), static_cast<qsizetype>(entry->caption.size()));
}

namespace {

// The severity as a finding's line says it, in the installed language.
QString SeverityWord(Severity severity) {
  switch (severity) {
    case Error:
      return QCoreApplication::translate("FindingLine", "error");
    case Warning:
      return QCoreApplication::translate("FindingLine", "warning");
    case Note:
      return QCoreApplication::translate("FindingLine", "note");
  }
  // Only an out-of-range value gets here, and it gets an empty word.
  return {};
}

// Columns on a terminal: a Japanese character takes two.
std::size_t Columns(const QString& text) {
  std::size_t columns = 0;
  // Each UTF-16 unit below U+1100 counts one column and every other unit counts two, so a
  // translated Japanese severity word still lines up.
  for (const QChar c : text) columns += c.unicode() < 0x1100 ? 1 : 2;
  return columns;
}

}  // namespace

QString RuleHelpLines(RuleSource source) {
  // "  SEVERITY NAME        help": the help starts in one column, or two
  // blanks after a longer name; its later lines start in that column.
  constexpr std::size_t kSeverityWidth = 9;
  constexpr std::size_t kNameWidth = 12;
  // With the two leading blanks, the help starts in column 2 + 9 + 12 = 23.
  constexpr std::size_t kHelpColumn = 2 + kSeverityWidth + kNameWidth;
  const QString indent(static_cast<qsizetype>(kHelpColumn), QLatin1Char(' '));
  QString lines;
  for (const RuleEntry& entry : kRules) {
    if (entry.source != source) continue;
    const QString severity = SeverityWord(entry.severity);
    QString line = QStringLiteral("  ") + severity;
    const std::size_t severityColumns = Columns(severity);
    // A severity word shorter than 9 columns is padded out to 9, so "error" (5 columns) gets 4
    // blanks; a longer translated word gets a single blank.
    line += QString(static_cast<qsizetype>(
                        severityColumns < kSeverityWidth ? kSeverityWidth - severityColumns : 1),
                    QLatin1Char(' '));
    line += RuleName(entry.name);
    // Counts the columns written so far. For "warning" and "rebuild" this is 2 + max(8, 9) + 7 =
    // 18, so 5 blanks bring the help to column 23.
    const std::size_t used = 2 + std::max(severityColumns + 1, kSeverityWidth) + entry.name.size();
    // A name of 12 or more bytes, like "blank-choice" (2 + 9 + 12 = 23), reaches the column or
    // passes it and gets two blanks instead.
    line += used < kHelpColumn
                ? QString(static_cast<qsizetype>(kHelpColumn - used), QLatin1Char(' '))
                : QStringLiteral("  ");
    const QString help = QCoreApplication::translate("RuleHelp", entry.help.data());
    for (const QChar c : help) {
      line += c;
      // After each line break in the help, the indent makes the continued line start in column 23,
      // as with the two-line help of the "lines" rule.
      if (c == QLatin1Char('\n')) line += indent;
    }
    lines += line + QLatin1Char('\n');
  }
  return lines;
}
