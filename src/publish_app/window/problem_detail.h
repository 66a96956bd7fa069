#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "publish/check/set_check.h"

// One choice tile as the learner sees it.
struct ChoiceTile {
  int number = 0;  // the choice box, 1 to 7
  QString text;
};

// A problem as a learner would see it, and the answer the check recovered,
// as the detail pane of the companion window shows them. A very long field
// shows only its readable start (see ShownField), and `cut` says so.
struct ProblemDetail {
  QString heading;  // "問題 3"
  QString japanese;
  QString sentenceStart;
  std::vector<ChoiceTile> tiles;  // the filled choices, in stored order
  QString sentenceEnd;
  QString answer;        // the recovered answer, or why there is none
  QStringList findings;  // one per finding, as WindowFindingText writes it
  QString cut;           // which fields are shown only in part, or empty
};

ProblemDetail DescribeProblem(const SetCheck& check, std::size_t index);
