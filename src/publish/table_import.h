#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "choices/random_source.h"
#include "platform/ansi_string.h"
#include "platform/string_list.h"
#include "problems/problem_layout.h"
#include "publish/csv_table.h"
#include "publish/set_check.h"

// How rows become problems.
struct ImportOptions {
  // Leave the sentence start empty and put the first phrase, its first
  // letter in lower case, among the choices.
  bool noStart = false;
  // Take every field as the table holds it, the choices in the order of
  // its choice columns (a table that `table` wrote): nothing is split,
  // shuffled or trimmed.
  bool keepOrder = false;
};

// The rule names of the import's findings.
namespace import_rule {
inline constexpr std::string_view Header = "header";         // a header without an English column
inline constexpr std::string_view Encoding = "cp932";        // a character code page 932 lacks
inline constexpr std::string_view English = "english";       // no English sentence
inline constexpr std::string_view Choices = "choices";       // more than seven choices
inline constexpr std::string_view Marking = "marking";       // start, end or "|" that do not fit
inline constexpr std::string_view LineBreak = "line-break";  // a line break made a blank
inline constexpr std::string_view Nul = "nul";               // a NUL byte, which ends a set
}  // namespace import_rule

// What the import says of a row. `row` counts from 1 as the spreadsheet
// numbers its rows (the header is row 1); 0 is the table as a whole. An
// error leaves the row out.
struct ImportFinding {
  Severity severity = Severity::Error;
  std::string_view rule;
  std::int32_t row = 0;
  QString message;
};

class ProblemTextArena;

// One problem made from a row: its eleven lines in file order, kept one
// after another in a block of text that many problems share (the block
// lives while any of them does), so a problem costs no allocation of its
// own and a whole import frees a few blocks instead of one text a problem.
class ImportedProblem {
 public:
  std::int32_t row = 0;

  std::string_view Line(std::size_t slot) const {
    const std::size_t begin = slot == 0 ? 0 : ends_[slot - 1];
    return {text_ + begin, ends_[slot] - begin};
  }

 private:
  friend class ProblemTextArena;

  std::shared_ptr<const char[]> block_;
  const char* text_ = nullptr;
  std::array<std::size_t, RecordLines> ends_{};
};

struct TableImport {
  // The title of a first row 題名 | TITLE, when the table has one.
  std::optional<QString> title;
  bool header = false;
  std::vector<ImportedProblem> problems;
  std::vector<ImportFinding> findings;
  // Rows that make no problem because of an error.
  std::int32_t rowsLeftOut = 0;
  // The table cannot be read as problems at all (a header without an
  // English column, --keep-order without choice columns).
  bool refused = false;

  std::int32_t Errors() const;
};

// Turns every row of the table into a problem, or into the findings that
// keep it out. Rows whose every cell is blank are passed over. The choices
// are shuffled with draws from `random`.
TableImport ImportTable(const CsvTable& table, const ImportOptions& options, RandomSource& random);

// The instruction of a one-extra-word problem.
QString ExtraWordInstruction();

// Appends the problems to `lines` (a title, then whole problems).
void AppendProblems(TStringList& lines, const std::vector<ImportedProblem>& problems);

// Puts the choices in a uniformly random order, never in the given one
// while they hold two different texts.
void ShuffleChoices(std::vector<AnsiString>& choices, RandomSource& random);
