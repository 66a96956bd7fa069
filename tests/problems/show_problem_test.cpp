#include <QtTest>
#include <string>

#include "platform/exceptions.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"
#include "support/fake_form_view.h"
#include "support/numbered_set.h"

class ShowProblemTest : public QObject {
  Q_OBJECT
 private slots:
  void showsTitleAndProblem_data() {
    // clang-format off
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("count");
    QTest::newRow("12 lines") << 12 << 1 << "1" << "1";
    QTest::newRow("23 lines, second") << 23 << 12 << "2" << "2";
    QTest::newRow("34 lines, third") << 34 << 23 << "3" << "3";
    QTest::newRow("40 lines, stray lines unseen") << 40 << 23 << "3" << "3";
    // clang-format on
  }
  void showsTitleAndProblem() {
    QFETCH(int, n);
    QFETCH(int, currentIndex);
    QFETCH(QString, number);
    QFETCH(QString, count);
    EditorState state = NumberedSet(n, currentIndex);
    FakeFormView view;
    view.visible[Box::Split] = true;
    ShowProblem(state, view);
    QVERIFY(!view.visible[Box::Split]);
    QCOMPARE(view.texts[Box::Title], std::string("L0"));
    // Slot k shows line currentIndex + k; with currentIndex 23, slot 0 shows "L23".
    for (int slot = 0; slot < RecordLines; ++slot)
      QCOMPARE(view.texts[SlotBox(slot)], "L" + std::to_string(currentIndex + slot));
    QCOMPARE(view.labels[Counter::ProblemNumber], number);
    QCOMPARE(view.labels[Counter::ProblemCount], count);
    QCOMPARE(state.CurrentIndex, currentIndex);
  }

  // 44 lines: the last problem lacks its sentence start. The read of line 44
  // fails after Edit1 to Edit11 were filled; Edit12 and the counters keep
  // what they had.
  void shortLastProblemFailsOnSlot10() {
    // With 44 lines and the problem at 34, the sentence-start slot reads index 44, which equals
    // Count and throws.
    EditorState state = NumberedSet(44, 34);
    FakeFormView view;
    for (int box = 1; box <= 12; ++box) view.texts[box] = "old";
    view.labels[Counter::ProblemNumber] = "1";
    view.labels[Counter::ProblemCount] = "4";
    view.visible[Box::Split] = true;
    try {
      ShowProblem(state, view);
      QFAIL("no list-index error");
    } catch (const EStringListError& e) {
      QCOMPARE(e.Index(), 44);
    }
    // The split box is hidden and the title is set before the failure. The boxes filled so far
    // stay filled, while the failing slot, both counters and CurrentIndex keep their old values.
    QVERIFY(!view.visible[Box::Split]);
    QCOMPARE(view.texts[Box::Title], std::string("L0"));
    for (int slot = 0; slot < SlotSentenceStart; ++slot)
      QCOMPARE(view.texts[SlotBox(slot)], "L" + std::to_string(34 + slot));
    QCOMPARE(view.texts[SlotBox(SlotSentenceStart)], std::string("old"));
    QCOMPARE(view.labels[Counter::ProblemNumber], QString("1"));
    QCOMPARE(view.labels[Counter::ProblemCount], QString("4"));
    QCOMPARE(state.CurrentIndex, 34);
  }

  void minimumSizeRule_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("after");
    // Sets with fewer than 12 lines are padded to 12; larger sets keep their size.
    QTest::newRow("empty") << 0 << 12;
    QTest::newRow("5 lines") << 5 << 12;
    QTest::newRow("11 lines") << 11 << 12;
    QTest::newRow("12 lines") << 12 << 12;
    QTest::newRow("20 lines") << 20 << 20;
  }
  void minimumSizeRule() {
    QFETCH(int, n);
    QFETCH(int, after);
    EditorState state = NumberedSet(n, 23);
    ApplyMinimumSize(state);
    QCOMPARE(state.ProblemList->Count(), after);
    // CurrentIndex returns to 1 even though the set began at 23.
    QCOMPARE(state.CurrentIndex, 1);
    for (int i = 0; i < after; ++i)
      QCOMPARE(state.ProblemList->Get(i), i < n ? "L" + std::to_string(i) : std::string());
  }
};

QTEST_APPLESS_MAIN(ShowProblemTest)
#include "show_problem_test.moc"
