#pragma once

#include <string_view>

#include "platform/string_list.h"
#include "problems/problem_file.h"

// The line cutting of a problem file, for TStringList::AdoptText: appends
// each line of `text` to `lines` as a view into the text. A line runs up to
// the next CR, LF or NUL; a CR takes an LF right after it along; a NUL ends
// the text, keeping the bytes before it on its line; a final line end adds
// no empty line. Raises EOutOfMemory once the text holds more than
// `maxLines` lines, as the list's count would wrap past them.
void CutProblemLines(std::string_view text, TStringList::TextLines& lines,
                     std::size_t maxLines = kMaxProblemLines);

// Where the same cutting can hand its lines when no list is to hold them.
class ProblemLineSink {
 public:
  // At most how many lines are coming (an upper bound for most files).
  virtual void Reserve(std::size_t count) = 0;
  virtual void Add(std::string_view line) = 0;

 protected:
  ~ProblemLineSink() = default;
};

void CutProblemLines(std::string_view text, ProblemLineSink& lines,
                     std::size_t maxLines = kMaxProblemLines);
