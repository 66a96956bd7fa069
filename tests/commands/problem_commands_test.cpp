#include "commands/problem_commands.h"

#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"
#include "support/fake_form_view.h"

namespace {

using Command = std::function<void(EditorState&, FormView&)>;

Command CommandNamed(const QString& name) {
  if (name == "change") return ChangeProblem;
  if (name == "add") return AddProblem;
  if (name == "move") return MoveProblemToEnd;
  return [](EditorState&, FormView& view) { ClearProblemBoxes(view); };
}

EditorState SetOf(const std::vector<std::string>& lines, int currentIndex) {
  EditorState state;
  state.ProblemList = std::make_unique<TStringList>();
  for (const std::string& line : lines) state.ProblemList->Add(line);
  state.CurrentIndex = currentIndex;
  return state;
}

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

// Problem p as stored: slot s holds "P<p>.<s>". "N" is the problem the
// boxes hold: slot s typed as "B.<s>".
std::vector<std::string> Problem(const QString& name) {
  std::vector<std::string> lines;
  for (int slot = 0; slot < RecordLines; ++slot)
    lines.push_back((name == "N" ? std::string("B") : name.toStdString()) + "." +
                    std::to_string(slot));
  return lines;
}

// A title line followed by the named problems, e.g. "T", "P1 P3 P2".
std::vector<std::string> Set(const std::string& title, const QString& problems) {
  std::vector<std::string> lines{title};
  for (const QString& name : problems.split(' ', Qt::SkipEmptyParts))
    for (const std::string& line : Problem(name)) lines.push_back(line);
  return lines;
}

// What the user has in the boxes before pressing a button: a new title,
// a problem in Edit2 to Edit12, and a marked sentence in the shown split box.
void TypeIntoBoxes(FakeFormView& view) {
  view.texts[Box::Title] = "typed title";
  for (int slot = 0; slot < RecordLines; ++slot) view.texts[SlotBox(slot)] = Problem("N")[slot];
  view.texts[Box::Split] = "I / am / a / boy / .|";
  view.visible[Box::Split] = true;
}

std::vector<std::string> ShowLog() {
  std::vector<std::string> log{"hide 13"};
  for (int box = 1; box <= 12; ++box) log.push_back("set " + std::to_string(box));
  log.insert(log.end(), {"label 1", "label 2"});
  return log;
}

std::vector<std::string> EmptyLog() {
  std::vector<std::string> log;
  for (int box = 2; box <= 13; ++box) log.push_back("set " + std::to_string(box));
  return log;
}

// Original line i of a numbered set ("L<i>"), box slot s ("B.<s>") or the
// typed title ("Ti"), from a compact description such as "L0-11 B0-9".
std::vector<std::string> Expand(const QString& description) {
  std::vector<std::string> lines;
  for (const QString& token : description.split(' ')) {
    if (token == "Ti") {
      lines.push_back("typed title");
      continue;
    }
    const QStringList bounds = token.mid(1).split('-');
    const int from = bounds[0].toInt();
    const int to = bounds.value(1, bounds[0]).toInt();
    for (int i = from; i <= to; ++i)
      lines.push_back(token[0] == 'L' ? "L" + std::to_string(i) : "B." + std::to_string(i));
  }
  return lines;
}

}  // namespace

class ProblemCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  // Title "T" and problems P1, P2, P3, with P2 or P3 on show, a title typed
  // into Edit1, a problem typed into the boxes and the split box shown.
  void threeProblems_data() {
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("titleLine");
    QTest::addColumn<QString>("problems");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QString>("counters");
    QTest::addColumn<QString>("titleBox");
    QTest::addColumn<QString>("boxesShow");  // problem in Edit2..12, "" = empty
    QTest::addColumn<bool>("splitShown");
    QTest::addColumn<bool>("splitEmptied");

    QTest::newRow("P2 change") << 12 << "change"
                               << "typed title"
                               << "P1 N P3" << 12 << "2/3"
                               << "typed title"
                               << "" << false << true;
    QTest::newRow("P2 add") << 12 << "add"
                            << "T"
                            << "P1 P2 N P3" << 23 << "3/4"
                            << "T"
                            << "" << false << true;
    QTest::newRow("P2 move") << 12 << "move"
                             << "T"
                             << "P1 P3 P2" << 12 << "2/3"
                             << "T"
                             << "P3" << false << false;
    QTest::newRow("P2 clear") << 12 << "clear"
                              << "T"
                              << "P1 P2 P3" << 12 << "2/3"
                              << "typed title"
                              << "" << true << true;
    QTest::newRow("P3 change") << 23 << "change"
                               << "typed title"
                               << "P1 P2 N" << 23 << "3/3"
                               << "typed title"
                               << "" << false << true;
    QTest::newRow("P3 add") << 23 << "add"
                            << "T"
                            << "P1 P2 P3 N" << 34 << "4/4"
                            << "T"
                            << "" << false << true;
    QTest::newRow("P3 move") << 23 << "move"
                             << "T"
                             << "P1 P2 P3" << 23 << "3/3"
                             << "T"
                             << "P3" << false << false;
    QTest::newRow("P3 clear") << 23 << "clear"
                              << "T"
                              << "P1 P2 P3" << 23 << "3/3"
                              << "typed title"
                              << "" << true << true;
  }
  void threeProblems() {
    QFETCH(int, currentIndex);
    QFETCH(QString, command);
    QFETCH(QString, titleLine);
    QFETCH(QString, problems);
    QFETCH(int, currentAfter);
    QFETCH(QString, counters);
    QFETCH(QString, titleBox);
    QFETCH(QString, boxesShow);
    QFETCH(bool, splitShown);
    QFETCH(bool, splitEmptied);

    EditorState state = SetOf(Set("T", "P1 P2 P3"), currentIndex);
    FakeFormView view;
    ShowProblem(state, view);
    TypeIntoBoxes(view);
    const AnsiString marked = view.texts[Box::Split];

    CommandNamed(command)(state, view);

    QCOMPARE(Lines(*state.ProblemList), Set(titleLine.toStdString(), problems));
    QCOMPARE(state.CurrentIndex, currentAfter);
    QCOMPARE(view.labels[Counter::ProblemNumber] + "/" + view.labels[Counter::ProblemCount],
             counters);
    QCOMPARE(view.texts[Box::Title], titleBox.toStdString());
    for (int slot = 0; slot < RecordLines; ++slot)
      QCOMPARE(view.texts[SlotBox(slot)],
               boxesShow.isEmpty() ? std::string() : Problem(boxesShow)[slot]);
    QCOMPARE(view.visible[Box::Split], splitShown);
    QCOMPARE(view.texts[Box::Split], splitEmptied ? std::string() : marked);
  }

  // Every command works through the boxes in slot order and empties the
  // split box last; change and add refresh the view before emptying.
  void boxOrder_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<std::vector<std::string>>("log");
    std::vector<std::string> refreshThenEmpty = ShowLog();
    for (const std::string& entry : EmptyLog()) refreshThenEmpty.push_back(entry);
    QTest::newRow("change") << "change" << refreshThenEmpty;
    QTest::newRow("add") << "add" << refreshThenEmpty;
    QTest::newRow("move") << "move" << ShowLog();
    QTest::newRow("clear") << "clear" << EmptyLog();
  }
  void boxOrder() {
    QFETCH(QString, command);
    QFETCH(std::vector<std::string>, log);
    EditorState state = SetOf(Set("T", "P1 P2 P3"), 12);
    FakeFormView view;
    TypeIntoBoxes(view);
    CommandNamed(command)(state, view);
    QCOMPARE(view.log, log);
  }

  // The first change empties the problem boxes, so the second writes empty
  // lines; Edit1 shows the stored title again, so the title line keeps it.
  void changeTwice() {
    EditorState state = SetOf(Set("T", "P1 P2 P3"), 12);
    FakeFormView view;
    TypeIntoBoxes(view);
    ChangeProblem(state, view);
    ChangeProblem(state, view);
    std::vector<std::string> expected = Set("typed title", "P1 P2 P3");
    for (int i = 12; i <= 22; ++i) expected[static_cast<size_t>(i)].clear();
    QCOMPARE(Lines(*state.ProblemList), expected);
    QCOMPARE(view.texts[Box::Title], std::string("typed title"));
    QCOMPARE(state.CurrentIndex, 12);
  }

  // Eleven empty lines, inserted or appended: the set stays 1 + 11 * m lines.
  void addWithEmptyBoxes_data() {
    QTest::addColumn<QString>("problems");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QString>("counters");
    QTest::newRow("one problem, appended") << "P1" << 1 << "2/2";
    QTest::newRow("three problems, inserted after P1") << "P1 P2 P3" << 1 << "2/4";
  }
  void addWithEmptyBoxes() {
    QFETCH(QString, problems);
    QFETCH(int, currentIndex);
    QFETCH(QString, counters);
    EditorState state = SetOf(Set("T", problems), currentIndex);
    FakeFormView view;
    ClearProblemBoxes(view);
    AddProblem(state, view);

    const std::vector<std::string> before = Set("T", problems);
    const std::vector<std::string> lines = Lines(*state.ProblemList);
    QCOMPARE(lines.size(), before.size() + 11);
    QCOMPARE(lines.size() % 11, size_t{1});
    QCOMPARE(state.CurrentIndex, currentIndex + 11);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const bool isNew = i >= state.CurrentIndex && i < state.CurrentIndex + 11;
      const size_t old = static_cast<size_t>(i < state.CurrentIndex ? i : i - 11);
      QCOMPARE(lines[static_cast<size_t>(i)], isNew ? std::string() : before[old]);
    }
    QCOMPARE(view.labels[Counter::ProblemNumber] + "/" + view.labels[Counter::ProblemCount],
             counters);
  }

  // Sets that are not 1 + 11 * m lines long, as files can give them. Lines
  // are "L<i>"; the boxes hold "B.<s>" and Edit1 the typed title "Ti".
  void unevenSets_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<int>("errorIndex");  // -1: no error

    // The last problem lacks its sentence start (n a multiple of 11).
    QTest::newRow("short last: change writes ten lines") << 22 << 12 << "change"
                                                         << "Ti L1-11 B0-9" << 12 << 22;
    QTest::newRow("short last: move turns its ten lines by one") << 22 << 12 << "move"
                                                                 << "L0-11 L13-21 L12" << 12 << 22;
    QTest::newRow("short last: add appends behind it") << 22 << 12 << "add"
                                                       << "L0-21 B0-10" << 23 << 33;
    QTest::newRow("short last after another: move") << 33 << 12 << "move"
                                                    << "L0-11 L23-32 L12-22" << 12 << -1;
    QTest::newRow("short last after another: add") << 33 << 1 << "add"
                                                   << "L0-11 B0-10 L12-32" << 12 << -1;
    // Seven stray lines after two whole problems.
    QTest::newRow("strays: move goes behind them") << 30 << 1 << "move"
                                                   << "L0 L12-29 L1-11" << 1 << -1;
    QTest::newRow("strays: add inserts in front of them") << 30 << 12 << "add"
                                                          << "L0-22 B0-10 L23-29" << 23 << -1;
    QTest::newRow("strays: change") << 30 << 12 << "change"
                                    << "Ti L1-11 B0-10 L23-29" << 12 << -1;
  }
  void unevenSets() {
    QFETCH(int, n);
    QFETCH(int, currentIndex);
    QFETCH(QString, command);
    QFETCH(QString, lines);
    QFETCH(int, currentAfter);
    QFETCH(int, errorIndex);

    std::vector<std::string> numbered;
    for (int i = 0; i < n; ++i) numbered.push_back("L" + std::to_string(i));
    EditorState state = SetOf(numbered, currentIndex);
    FakeFormView view;
    TypeIntoBoxes(view);
    const FakeFormView typed = view;

    int raised = -1;
    try {
      CommandNamed(command)(state, view);
    } catch (const EStringListError& e) {
      raised = e.Index();
      QVERIFY(e.Message().endsWith(QStringLiteral("(%1)").arg(raised)));
    }
    QCOMPARE(raised, errorIndex);
    QCOMPARE(Lines(*state.ProblemList), Expand(lines));
    QCOMPARE(state.CurrentIndex, currentAfter);
    // A change that fails neither refreshes nor empties the boxes.
    if (command == "change" && errorIndex >= 0) {
      QCOMPARE(view.texts, typed.texts);
      QCOMPARE(view.visible, typed.visible);
      QCOMPARE(view.labels, typed.labels);
    }
  }
};

QTEST_APPLESS_MAIN(ProblemCommandsTest)
#include "problem_commands_test.moc"
