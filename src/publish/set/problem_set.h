#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ansi_string.h"
#include "platform/string_list.h"
#include "problems/problem_layout.h"

// One problem of a set as the companion reads it. Its texts lie in the text
// of the ProblemSet that holds it, in file order, and live as long as it.
// The problem keeps where each starts and how long it is, from the first
// one's start: half the room of a view of each, and a large set holds a
// great many problems.
class Problem {
 public:
  using Fields = std::array<std::string_view, RecordLines>;

  std::int32_t number = 0;  // counted from 1, as the editor's counter shows it

  std::string_view japanese() const { return Field(SlotJapanese); }
  std::string_view english() const { return Field(SlotEnglish); }
  // The choice in `slot`, from 0.
  std::string_view choice(std::size_t slot) const {
    return Field(SlotChoice1 + static_cast<std::int32_t>(slot));
  }
  std::array<std::string_view, ChoiceCount> choices() const {
    std::array<std::string_view, ChoiceCount> all;
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = choice(k);
    return all;
  }
  std::string_view sentenceEnd() const { return Field(SlotSentenceEnd); }
  std::string_view sentenceStart() const { return Field(SlotSentenceStart); }
  // Every field in file order.
  Fields fields() const {
    Fields all;
    for (std::int32_t slot = 0; slot < RecordLines; ++slot)
      all[static_cast<std::size_t>(slot)] = Field(slot);
    return all;
  }

  // The fields in file order, each starting no earlier than the first and
  // less than 4 GB after it, as a problem's lines do in one buffer; false
  // (and the problem unchanged) when they do not.
  bool Hold(const Fields& fields);

 private:
  std::string_view Field(std::int32_t slot) const {
    const auto at = static_cast<std::size_t>(slot);
    return {base_ + offsets_[at], sizes_[at]};
  }

  const char* base_ = "";
  std::array<std::uint32_t, RecordLines> offsets_{};
  std::array<std::uint32_t, RecordLines> sizes_{};
};

// A problem file read for publishing: the title and every whole problem, in
// file order. Lines past the last whole problem are counted, not read as a
// problem; `missingLines` says how many a whole last problem would still need.
struct ProblemSet {
  // What the problems' texts lie in: the file's bytes as read, or the lines
  // the set was built over, one after another. The lines are not kept in a
  // table of their own.
  std::unique_ptr<char[]> text;
  std::int32_t lineCount = 0;
  std::string_view title;
  std::vector<Problem> problems;
  std::int32_t strayLines = 0;
  std::int32_t missingLines = 0;
  // The line (from 1) where a NUL byte ended the text, as it does for the
  // editor, or 0: the bytes from there on are not read.
  std::int32_t nulLine = 0;
  // How many bytes `text` holds: the whole file exactly as read (past a NUL
  // too), or the lines with CR LF after each, as the file of them holds.
  std::size_t textSize = 0;
};

// Reads the file with the editor's own reader (EFOpenError when it cannot be
// read) and never writes it.
ProblemSet LoadProblemSet(const AnsiString& path);

// Builds the set over a file's bytes already in memory, as LoadProblemSet
// reads them: a program that has just written a file checks what it wrote
// without reading it back.
ProblemSet ProblemSetFromText(std::unique_ptr<char[]> text, std::size_t size);

// Builds the set over lines already read.
ProblemSet ProblemSetFromLines(const TStringList& lines);
