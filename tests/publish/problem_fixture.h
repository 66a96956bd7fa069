#pragma once

#include <QByteArray>
#include <QList>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "choices/choice_builder.h"
#include "platform/string_list.h"
#include "problems/problem_layout.h"
#include "publish/set/problem_set.h"
#include "support/fixed_draws.h"

// The eleven lines of one problem, in file order.
struct ProblemLines {
  std::string japanese =
      "\x8e\x84\x82\xcd\x8f\xad\x94\x4e\x82\xc5\x82\xb7\x81\x42";  // 私は少年です。
  std::string english;
  std::array<std::string, ChoiceCount> choices;
  std::string sentenceEnd;
  std::string sentenceStart;
};

// The problem as the editor's own split leaves it: the boxes of a fresh
// problem, the English sentence typed in, then `marking` split with the
// given draws.
inline ProblemLines SplitProblem(std::string_view english, const SplitResult& split) {
  ProblemLines lines;
  lines.english = english;
  for (std::size_t k = 0; k < lines.choices.size(); ++k) lines.choices[k] = split.choices[k];
  if (!split.sentenceEnds.empty()) lines.sentenceEnd = split.sentenceEnds.back();
  lines.sentenceStart = split.sentenceStart;
  return lines;
}

inline ProblemLines SplitProblem(std::string_view english, std::string_view marking,
                                 const QList<int>& draws) {
  FixedDraws random(std::vector<std::int32_t>(draws.begin(), draws.end()));
  return SplitProblem(english, SplitMarking(marking, random));
}

inline void AppendProblem(std::vector<std::string>& file, const ProblemLines& p) {
  file.push_back(p.japanese);
  file.push_back(p.english);
  for (const std::string& choice : p.choices) file.push_back(choice);
  file.push_back(p.sentenceEnd);
  file.push_back(p.sentenceStart);
}

inline std::vector<std::string> SetLines(const std::vector<ProblemLines>& problems,
                                         std::string title = "title") {
  std::vector<std::string> file{std::move(title)};
  for (const ProblemLines& p : problems) AppendProblem(file, p);
  return file;
}

inline ProblemSet SetOf(const std::vector<std::string>& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return ProblemSetFromLines(std::move(list));
}

// The file bytes the editor writes for these lines.
inline QByteArray FileBytes(const std::vector<std::string>& lines) {
  QByteArray bytes;
  for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + "\r\n";
  return bytes;
}
