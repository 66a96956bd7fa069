#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "publish/check/finding.h"

// Every rule a finding can name, in one table: its ASCII name (what
// scripts filter on, printed in [brackets] and in --json; never changed),
// its severity, the Japanese caption the window shows and the help line of
// the command line. The names below are the ones code reports with.

namespace rule {
// The set check.
inline constexpr std::string_view Lines = "lines";
inline constexpr std::string_view Rebuild = "rebuild";
inline constexpr std::string_view BlankChoice = "blank-choice";
inline constexpr std::string_view Empty = "empty";
inline constexpr std::string_view Few = "few";
inline constexpr std::string_view Gap = "gap";
inline constexpr std::string_view Ambiguous = "ambiguous";
inline constexpr std::string_view Unshuffled = "unshuffled";
inline constexpr std::string_view Duplicate = "duplicate";
inline constexpr std::string_view Blank = "blank";
inline constexpr std::string_view Bytes = "bytes";
// The outputs' notices of their own.
inline constexpr std::string_view Renumbered = "renumbered";
inline constexpr std::string_view Category = "category";
}  // namespace rule

// The import's own rules (it also reports rule::Unshuffled).
namespace import_rule {
inline constexpr std::string_view Header = "header";
inline constexpr std::string_view Encoding = "cp932";
inline constexpr std::string_view English = "english";
inline constexpr std::string_view Choices = "choices";
inline constexpr std::string_view Marking = "marking";
inline constexpr std::string_view LineBreak = "line-break";
inline constexpr std::string_view Nul = "nul";
}  // namespace import_rule

// Who reports a rule first: the set check, the import of a table, or an
// output's plan (which also passes on rules of the check).
enum class RuleSource : std::uint8_t { Check, Import, Output };

struct RuleEntry {
  std::string_view name;
  Severity severity;
  RuleSource source;
  // The window's name for the rule ("rebuild" is "組み立て不可").
  std::u16string_view caption;
  // What the rule finds, for --help: the English source of the "RuleHelp"
  // text; a "\n" continues it on the next line.
  std::string_view help;
};

// The whole catalogue, in the order --help lists it.
std::span<const RuleEntry> RuleCatalogue();

// The entry of `name`, or nullptr for a name the catalogue lacks.
const RuleEntry* FindRule(std::string_view name);

// The rule's Japanese caption; the ASCII name for a name the catalogue lacks.
QString RuleCaption(std::string_view name);

// The ASCII name itself, as a QString.
QString RuleName(std::string_view name);

// The --help lines of the rules from `source`, one per rule, in the
// installed language:
// "  error    rebuild     no order of the choices ...".
QString RuleHelpLines(RuleSource source);
