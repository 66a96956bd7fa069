#include "commands/navigation.h"

#include <QtTest>
#include <functional>
#include <string>

#include "platform/exceptions.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"
#include "support/fake_form_view.h"

namespace {

// A set of n lines where line i holds "L<i>", with CurrentIndex 1.
EditorState NumberedSet(int n) {
  EditorState state;
  state.ProblemList = std::make_unique<TStringList>();
  for (int i = 0; i < n; ++i) state.ProblemList->Add("L" + std::to_string(i));
  state.CurrentIndex = 1;
  return state;
}

std::string Line(int i) { return "L" + std::to_string(i); }

// Text the user typed into a box, which navigation must replace.
std::string Typed(int box) { return "typed " + std::to_string(box); }

}  // namespace

class NavigationTest : public QObject {
  Q_OBJECT
 private slots:
  // Pressing one button again and again from CurrentIndex 1. Each step is
  // the CurrentIndex it leaves; "!" marks a step whose ShowProblem meets the
  // list-index error on line n (a last problem short of its last line).
  void repeatedPresses_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("steps");
    struct Row {
      int n;
      QStringList forward, back, last;
    };
    const Row rows[] = {
        {12, {"1", "1", "1"}, {"1", "1", "1"}, {"1", "1"}},
        {23, {"12", "1", "12"}, {"12", "1", "12"}, {"12", "12"}},
        {34, {"12", "23", "1"}, {"23", "12", "1"}, {"23", "23"}},
        {30, {"12", "1", "12"}, {"12", "1", "12"}, {"12", "12"}},
        {22, {"12!", "1", "12!"}, {"12!", "1", "12!"}, {"12!", "12!"}},
        {33, {"12", "23!", "1"}, {"23!", "12", "1"}, {"23!", "23!"}},
    };
    for (const Row& row : rows) {
      QTest::addRow("n=%d forward", row.n) << row.n << "forward" << row.forward;
      QTest::addRow("n=%d back", row.n) << row.n << "back" << row.back;
      QTest::addRow("n=%d last", row.n) << row.n << "last" << row.last;
    }
  }
  void repeatedPresses() {
    QFETCH(int, n);
    QFETCH(QString, button);
    QFETCH(QStringList, steps);
    const std::function<void(EditorState&, FormView&)> press = button == "forward" ? GoForward
                                                               : button == "back"  ? GoBack
                                                                                   : GoLast;
    EditorState state = NumberedSet(n);
    FakeFormView view;
    QCOMPARE(LastProblemIndex(*state.ProblemList), n - n % 11 - 10);

    for (const QString& step : steps) {
      const bool fails = step.endsWith('!');
      const int expected = QString(step).remove('!').toInt();
      // The user has typed into every box and shown the split box.
      for (int box = 1; box <= 12; ++box) view.texts[box] = Typed(box);
      view.visible[Box::Split] = true;
      const auto labelsBefore = view.labels;

      bool failed = false;
      try {
        press(state, view);
      } catch (const EStringListError& e) {
        failed = true;
        QCOMPARE(e.Index(), n);
        QVERIFY(e.Message().endsWith(QStringLiteral("(%1)").arg(n)));
      }
      QCOMPARE(failed, fails);
      QCOMPARE(state.CurrentIndex, expected);
      QCOMPARE(state.ProblemList->Count(), n);
      QVERIFY(!view.visible[Box::Split]);
      QCOMPARE(view.texts[Box::Title], Line(0));
      for (int slot = 0; slot < SlotSentenceStart; ++slot)
        QCOMPARE(view.texts[SlotBox(slot)], Line(expected + slot));
      if (fails) {
        QCOMPARE(view.texts[SlotBox(SlotSentenceStart)],
                 Typed(BoxNumber(SlotBox(SlotSentenceStart))));
        QCOMPARE(view.labels, labelsBefore);
      } else {
        QCOMPARE(view.texts[SlotBox(SlotSentenceStart)], Line(expected + SlotSentenceStart));
        QCOMPARE(view.labels[Counter::ProblemNumber], QString::number(expected / 11 + 1));
        QCOMPARE(view.labels[Counter::ProblemCount], QString::number(n / 11));
      }
    }
    // Navigation never changes the set.
    for (int i = 0; i < n; ++i) QCOMPARE(state.ProblemList->Get(i), Line(i));
  }

  // From the short last problem, forward goes to problem 1 and back to the
  // problem before it, both without error.
  void leavingShortLastProblem_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("expected");
    QTest::newRow("n=22 forward") << 22 << true << 1;
    QTest::newRow("n=33 forward") << 33 << true << 1;
    QTest::newRow("n=33 back") << 33 << false << 12;
    QTest::newRow("n=44 back") << 44 << false << 23;
  }
  void leavingShortLastProblem() {
    QFETCH(int, n);
    QFETCH(bool, forward);
    QFETCH(int, expected);
    EditorState state = NumberedSet(n);
    FakeFormView view;
    QVERIFY_THROWS_EXCEPTION(EStringListError, GoLast(state, view));
    QCOMPARE(state.CurrentIndex, n - 10);
    if (forward)
      GoForward(state, view);
    else
      GoBack(state, view);
    QCOMPARE(state.CurrentIndex, expected);
    QCOMPARE(view.texts[SlotBox(SlotSentenceStart)], Line(expected + SlotSentenceStart));
    QCOMPARE(view.labels[Counter::ProblemNumber], QString::number(expected / 11 + 1));
  }
};

QTEST_APPLESS_MAIN(NavigationTest)
#include "navigation_test.moc"
