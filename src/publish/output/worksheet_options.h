#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "publish/check/set_check.h"

// How the worksheet is laid out: the drill (one problem with its boxed
// choices and an answer line), or the test (many problems to a page, the
// choices inline in the English frame, answered on an answer sheet).
enum class WorksheetLayout { Drill, Test };

// The marks the choices carry: 1 2 3, a b c, A B C, ア イ ウ or ① ② ③.
enum class ChoiceLabels { Digits, Lower, Upper, Katakana, Circled };

// A problem has at most seven choices, so each style has seven marks.
inline constexpr int ChoiceLabelCount = 7;

struct WorksheetOptions {
  WorksheetLayout layout = WorksheetLayout::Drill;
  ChoiceLabels labels = ChoiceLabels::Digits;
  // The test layout shows marks inline only when the learner answers with
  // them (ask) or the teacher asked for a style.
  bool labelsGiven = false;
  // Positions (from 1, ascending) whose choices the learner names by their
  // mark; empty for the whole order.
  std::vector<int> ask;
  // Replaces the layout's own instruction line when set.
  std::optional<QString> instruction;
  // Versions A, B, ... of the same sheet; 1 is the sheet alone.
  int variants = 1;
  bool shuffleProblems = false;
  std::uint32_t seed = 0;
  // Word cards to cut out instead of the sheet.
  bool cards = false;
  // The 大問 heading ("1"), printed before the instruction; empty for none.
  QString section;
  int points = 0;  // 0: no points printed
  // 組・番・名前 on the question sheet too, not only on the answer sheet.
  bool nameLine = false;
};

// The mark of the choice shown at `index` (from 0).
QString ChoiceLabel(ChoiceLabels labels, int index);

// "1", "a", "A", "ア" or "①"; none for anything else.
std::optional<ChoiceLabels> ChoiceLabelsNamed(const QString& name);

// "2,4" as positions 1 to 7, ascending, each once; none when it is not such
// a list.
std::optional<std::vector<int>> AskPositions(const QString& text);

// The instruction under the heading: the teacher's own, else the layout's
// (none for the plain drill, which prints as it always has), with each
// problem's points after it when they are given and asked for.
QString WorksheetInstruction(const WorksheetOptions& options, bool withPoints = true);

// "（各 2 点）" when each problem's points are given.
QString PointsNote(const WorksheetOptions& options);

// "2番目と4番目".
QString AskedPositionsText(const std::vector<int>& ask);

// The most a sheet of `count` problems scores: the points of each, else
// one a problem.
int WorksheetTotal(const WorksheetOptions& options, std::size_t count);

// The problems whose answer has fewer pieces than a position asked for.
std::vector<Finding> AskBeyondAnswers(const std::vector<const CheckedProblem*>& problems,
                                      const std::vector<int>& ask);

// The letter of version `index` (from 0): A, B, ...
QString VersionLetter(int index);
