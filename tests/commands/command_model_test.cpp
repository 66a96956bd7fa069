/*
 * Checks the real navigation and problem commands against StepModel, which performs the same
 * commands line by line. Compare drives both sides with one command and reports the first
 * disagreement: the list-index error, then the lines, CurrentIndex, box texts, split box
 * visibility and counters. everyPositionOfSmallSets sweeps set sizes, start positions and commands
 * from fresh state. randomSequences chains random typing and commands from a fixed seed and checks
 * the set's invariants after each one. The model must be loaded with CopyFrom before the first
 * Compare, and any typing must go to both sides, because Compare only runs commands.
 */
#include <QtTest>
#include <cstdint>
#include <random>
#include <string>

#include "commands/navigation.h"
#include "commands/problem_commands.h"
#include "platform/cp932.h"
#include "platform/exceptions.h"
#include "problems/problem_view.h"
#include "support/numbered_set.h"
#include "support/step_model.h"

namespace {

using Command = StepModel::Command;
// Both tests iterate this array, and randomSequences picks an entry by an index from 0 to 6, so
// that pick assumes exactly these seven entries.
constexpr Command AllCommands[] = {Command::Forward, Command::Back, Command::Last,
                                   Command::Change,  Command::Add,  Command::MoveToEnd,
                                   Command::Clear};

// Gives the short name used in failure messages and in the random trace.
const char* NameOf(Command command) {
  switch (command) {
    case Command::Forward:
      return "forward";
    case Command::Back:
      return "back";
    case Command::Last:
      return "last";
    case Command::Change:
      return "change";
    case Command::Add:
      return "add";
    case Command::MoveToEnd:
      return "move";
    case Command::Clear:
      return "clear";
  }
  // Reached only for a value that none of the cases names.
  return "?";
}

// Maps each command to the real free function; Clear takes only the view, so it never touches
// state.
void Run(Command command, EditorState& state, FakeFormView& view) {
  switch (command) {
    case Command::Forward:
      GoForward(state, view);
      break;
    case Command::Back:
      GoBack(state, view);
      break;
    case Command::Last:
      GoLast(state, view);
      break;
    case Command::Change:
      ChangeProblem(state, view);
      break;
    case Command::Add:
      AddProblem(state, view);
      break;
    case Command::MoveToEnd:
      MoveProblemToEnd(state, view);
      break;
    case Command::Clear:
      ClearProblemBoxes(view);
      break;
  }
}

// Runs one command on both sides and reports the first difference, "" when
// set, CurrentIndex, boxes, split box, counters and any list-index error
// all agree.
std::string Compare(Command command, EditorState& state, FakeFormView& view, StepModel& model) {
  // -1 stands for no error, so a throw on only one side shows up as a mismatch, e.g. "error index
  // 22 vs -1".
  int realError = -1, modelError = -1;
  try {
    Run(command, state, view);
  } catch (const EStringListError& e) {
    realError = e.Index();
  }
  // The model runs even when the real side threw, so partial work done before a throw is compared
  // too.
  try {
    model.Run(command);
  } catch (const StepModel::IndexError& e) {
    modelError = e.index;
  }
  if (realError != modelError)
    return "error index " + std::to_string(realError) + " vs " + std::to_string(modelError);
  // The count is checked first, so indexing model.lines by a real line number below stays within
  // the model's lines.
  const TStringList& list = *state.ProblemList;
  if (list.Count() != model.Count())
    return "line count " + std::to_string(list.Count()) + " vs " + std::to_string(model.Count());
  for (int i = 0; i < list.Count(); ++i)
    if (list.View(i) != model.lines[static_cast<size_t>(i)]) return "line " + std::to_string(i);
  // Each check returns at once, so only the first difference is reported.
  if (state.CurrentIndex != model.currentIndex) return "CurrentIndex";
  if (view.texts != model.texts) return "box texts";
  if (view.visible != model.visible) return "split box visibility";
  if (view.labels != model.labels) return "counters";
  return {};
}

// Something a user might type: ASCII, blanks, delimiters and double-byte
// characters, sometimes nothing.
std::string RandomText(std::mt19937& random) {
  // Static, so the double-byte pieces are converted to code page bytes once; the empty piece lets
  // a draw add nothing.
  static const std::string pieces[] = {"a",
                                       "I ",
                                       " / ",
                                       "|",
                                       "boy",
                                       ".",
                                       cp932::FromUnicode(u"ポ"),
                                       cp932::FromUnicode(u"和文"),
                                       cp932::FromUnicode(u"ｶﾅ"),
                                       ""};
  std::string text;
  // Zero to four pieces; with the empty piece a nonzero count can still give "", e.g. drawing ""
  // then "a" gives "a".
  const int count = std::uniform_int_distribution<int>(0, 4)(random);
  for (int i = 0; i < count; ++i)
    text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
  return text;
}

}  // namespace

// QTEST_APPLESS_MAIN runs each private slot as a test without an application object.
class CommandModelTest : public QObject {
  Q_OBJECT
 private slots:
  // Every line count from 12 to 70, well-formed or not, every reachable
  // CurrentIndex, every command: the one-move implementation gives exactly
  // what the line-by-line steps give, failures and their indices included.
  void everyPositionOfSmallSets() {
    // Sets of 12 to 70 lines cover whole sets and sets with up to ten extra lines. CurrentIndex
    // steps by 11 from 1 up to n - 10: n = 22 gives 1 and 12, while n = 21 gives only 1.
    for (int n = 12; n <= 70; ++n) {
      for (int current = 1; current <= n - 10; current += 11) {
        for (Command command : AllCommands) {
          // Fresh state, view and model for each command, so one command's effects never reach the
          // next.
          EditorState state = NumberedSet(n, current);
          FakeFormView view;
          // Distinct text in all thirteen boxes and a visible split box, so a box left alone,
          // written wrongly or not hidden differs from the model.
          for (int box = 1; box <= 13; ++box) view.texts[box] = "box " + std::to_string(box);
          view.visible[13] = true;
          StepModel model;
          model.CopyFrom(state, view);
          const std::string difference = Compare(command, state, view, model);
          if (!difference.empty())
            QFAIL(qPrintable(QStringLiteral("n=%1 CurrentIndex=%2 %3: %4")
                                 .arg(n)
                                 .arg(current)
                                 .arg(NameOf(command), QString::fromStdString(difference))));
        }
      }
    }
  }

  // Random well-formed sets, random typing, random sequences of all seven
  // commands. The invariants of the set hold after every command, and the
  // result equals the line-by-line steps.
  void randomSequences() {
    // A fixed seed, printed, lets a failing trace be replayed exactly.
    const std::uint32_t seed = 20240611;
    qInfo("seed %u", seed);
    std::mt19937 random(seed);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };

    for (int trial = 0; trial < 300; ++trial) {
      // One to six problems give 1 + 11 * problems lines, a title plus eleven per problem; three
      // problems give 34.
      const int problems = std::uniform_int_distribution<int>(1, 6)(random);
      EditorState state;
      state.ProblemList = std::make_unique<TStringList>();
      for (int i = 0; i < 1 + 11 * problems; ++i) state.ProblemList->Add(RandomText(random));
      state.CurrentIndex = 1;
      FakeFormView view;
      // Filling the view from the set first gives the model a consistent start to copy.
      ShowProblem(state, view);
      StepModel model;
      model.CopyFrom(state, view);

      std::string trace;
      for (int step = 0; step < 40; ++step) {
        // The user types into some boxes and sometimes opens the split box.
        for (int box = 1; box <= 13; ++box) {
          // Each box is typed into with a chance of 0.3; the same text goes to both sides.
          if (!chance(0.3)) continue;
          const std::string text = RandomText(random);
          view.texts[box] = text;
          model.texts[box] = text;
        }
        if (chance(0.2)) view.visible[13] = model.visible[13] = true;

        const Command command = AllCommands[std::uniform_int_distribution<int>(0, 6)(random)];
        trace += std::string(" ") + NameOf(command);
        const std::string difference = Compare(command, state, view, model);
        if (!difference.empty())
          QFAIL(qPrintable(
              QStringLiteral("trial %1:%2: %3")
                  .arg(trial)
                  .arg(QString::fromStdString(trace), QString::fromStdString(difference))));

        // The checks below require a whole set (e.g. 34 lines) and CurrentIndex on the first line
        // of a whole problem, so 1, 12 or 23 for 34 lines.
        const std::int32_t n = state.ProblemList->Count();
        const std::int32_t current = state.CurrentIndex;
        QVERIFY2(n % 11 == 1 && n >= 12, qPrintable(QString::fromStdString(trace)));
        QVERIFY2(current % 11 == 1 && current >= 1 && current <= n - 11,
                 qPrintable(QString::fromStdString(trace)));
        // Clear leaves the counters alone, and they stay right since it
        // changes neither the set nor CurrentIndex.
        QCOMPARE(view.labels[1], QString::number(current / 11 + 1));
        QCOMPARE(view.labels[2], QString::number(n / 11));
      }
    }
  }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(CommandModelTest)
#include "command_model_test.moc"
