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
#include "publish/check/set_check.h"
#include "publish/import/csv_table.h"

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
  // The findings by row: `problem` is the row (0 the table as a whole); an
  // error leaves its row out.
  std::vector<Finding> findings;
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
