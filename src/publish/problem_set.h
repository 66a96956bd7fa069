#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ansi_string.h"
#include "platform/string_list.h"
#include "problems/problem_layout.h"

// One problem of a set as the companion reads it. The texts are views into
// the text of the ProblemSet that holds the problem and live as long as it.
struct Problem {
  std::int32_t number = 0;  // counted from 1, as the editor's counter shows it
  std::string_view japanese;
  std::string_view english;
  std::array<std::string_view, ChoiceCount> choices;
  std::string_view sentenceEnd;
  std::string_view sentenceStart;
};

// A problem file read for publishing: the title and every whole problem, in
// file order. Lines past the last whole problem are counted, not read as a
// problem; `missingLines` says how many a whole last problem would still need.
struct ProblemSet {
  // What the views point into: the file's bytes as read, or the lines the
  // set was built over. A file's lines are not kept in a table of their
  // own, as the problems' views cover them all.
  std::unique_ptr<char[]> text;
  TStringList lines;
  std::int32_t lineCount = 0;
  std::string_view title;
  std::vector<Problem> problems;
  std::int32_t strayLines = 0;
  std::int32_t missingLines = 0;
  // The line (from 1) where a NUL byte ended the text, as it does for the
  // editor, or 0: the bytes from there on are not read.
  std::int32_t nulLine = 0;
};

// Reads the file with the editor's own reader (EFOpenError when it cannot be
// read) and never writes it.
ProblemSet LoadProblemSet(const AnsiString& path);

// Builds the set over lines already read; takes them over.
ProblemSet ProblemSetFromLines(TStringList lines);
