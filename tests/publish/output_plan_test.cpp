/*
 * Tests PlanOutput, which takes the SetCheck made by CheckSet and, for one output kind, chooses
 * which checked problems go out, counts the rest in leftOut, and collects notices with a problem
 * number, severity, rule and Japanese message. Every test runs CheckSet before PlanOutput and
 * keeps the set and check as locals while it reads the plan, because plan.problems is read through
 * CheckedProblem pointers. Further tests cover the printed-number notes from PrintedNumberNotices,
 * the zero-padded names from ProblemName, and OutputTitle's fallback for a blank title.
 */
#include "publish/output/output_plan.h"

#include <QTest>

#include "publish/output/output_title.h"
#include "publish/set_builder.h"
#include "publish_app/messages/message_language.h"

// Registers OutputKind with Qt's meta-type system, so leavesOut_data can use it as a column type
// and QFETCH can read it back.
Q_DECLARE_METATYPE(OutputKind)

namespace {

// 1 unique, 2 no order rebuilds it, 3 equal choices, 4 two orders without
// equal choices.
std::vector<ProblemText> MixedProblems() {
  // Each entry is Japanese, English answer, choices, closing text, opening words, and problems are
  // numbered from 1 in this order. For example, "My brother" + "in Tokyo"/"lives" + "." is rebuilt
  // only as "My brother lives in Tokyo.". The choices "is"/"brokn" rebuild no order of "This is
  // broken.". "no no"/"no" gives "no no no" both ways round, so problem 4 has two orders.
  return {{u"兄は東京に住んでいる。",
           u"My brother lives in Tokyo.",
           {u"in Tokyo", u"lives"},
           u".",
           u"My brother"},
          {u"壊れた", u"This is broken.", {u"is", u"brokn"}, u".", u"This"},
          {u"赤と赤", u"I like red and red.", {u"red", u"and", u"red"}, u".", u"I like"},
          {u"だめ", u"She said no no no.", {u"no no", u"no"}, u".", u"She said"}};
}

// The title "Mixed" only names the set; what the tests check is the numbering 1 to 4.
ProblemSet MixedSet() { return BuildSet(u"Mixed", MixedProblems()); }

// Returns set numbers in plan order, so a comparison checks both which problems were taken and the
// order they were taken in.
std::vector<std::int32_t> Numbers(const OutputPlan& plan) {
  std::vector<std::int32_t> numbers;
  for (const CheckedProblem* p : plan.problems) numbers.push_back(p->problem->number);
  return numbers;
}

}  // namespace

class OutputPlanTest : public QObject {
  Q_OBJECT
 private slots:
  // The texts read here are the Japanese the window shows.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

  // Every output takes a one-extra-word problem, Moodle too (as a
  // drag-into-text question); Moodle's knows one right order only.
  void extraWordGoesToEveryOutput() {
    // Problem 2 has an extra "the", and "go" + "go go" or "go go" + "go" both make "We go go go
    // home.", so it has two right orders. The page, worksheet and QTI accept this, but Moodle
    // holds only one order.
    const ProblemSet set = BuildSet(u"Extra", {kExtraWordProblem,
                                               {u"私たちは行く行く行く、家へ。（1語不要）",
                                                u"We go go go home.",
                                                {u"go", u"go go", u"home", u"the"},
                                                u".",
                                                u"We"}});
    const SetCheck check = CheckSet(set);
    // The braces around the expected vector keep its comma from splitting the QCOMPARE macro
    // arguments.
    for (OutputKind kind : {OutputKind::Page, OutputKind::Worksheet, OutputKind::Qti})
      QCOMPARE(Numbers(PlanOutput(check, kind)), (std::vector<std::int32_t>{1, 2}));
    // Moodle drops problem 2 and gives the single ambiguous notice, whose wording is the
    // drag-into-text variant and ends with the not-written suffix.
    const OutputPlan moodle = PlanOutput(check, OutputKind::Moodle);
    QCOMPARE(Numbers(moodle), std::vector<std::int32_t>{1});
    QCOMPARE(moodle.notices.size(), std::size_t{1});
    QCOMPARE(moodle.notices[0].rule, rule::Ambiguous);
    QCOMPARE(
        moodle.notices[0].message,
        QStringLiteral("正解の順が 2 通りあります。Moodle のテキストへのドラッグ＆ドロップ問題は"
                       "正解の順を1つしか持てません（書き出しません）"));
  }

  // Each notice is written as "problem severity rule", in the order the plan gives. Problem 2's
  // rebuild error leaves it out everywhere. Problem 3's equal reds make Moodle refuse it as a
  // duplicate, but the other outputs only warn. Moodle also drops problem 4 for having two orders.
  void leavesOut_data() {
    QTest::addColumn<OutputKind>("target");
    QTest::addColumn<std::vector<std::int32_t>>("exported");
    QTest::addColumn<QStringList>("notices");  // "problem severity rule"
    for (OutputKind kind : {OutputKind::Page, OutputKind::Worksheet})
      QTest::addRow(kind == OutputKind::Page ? "page" : "worksheet")
          << kind << std::vector<std::int32_t>{1, 3, 4}
          << QStringList{"2 error rebuild", "3 warning ambiguous", "3 warning unshuffled",
                         "4 warning ambiguous", "4 warning unshuffled"};
    QTest::newRow("QTI") << OutputKind::Qti << std::vector<std::int32_t>{1, 3, 4}
                         << QStringList{"2 error rebuild", "3 warning ambiguous",
                                        "3 warning unshuffled", "4 warning ambiguous",
                                        "4 warning unshuffled"};
    QTest::newRow("Moodle") << OutputKind::Moodle << std::vector<std::int32_t>{1}
                            << QStringList{"2 error rebuild", "3 warning duplicate",
                                           "4 warning ambiguous"};
  }
  void leavesOut() {
    QFETCH(OutputKind, target);
    QFETCH(std::vector<std::int32_t>, exported);
    QFETCH(QStringList, notices);
    const ProblemSet set = MixedSet();
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, target);
    QCOMPARE(Numbers(plan), exported);
    QStringList got;
    for (const Finding& n : plan.notices)
      got << QStringLiteral("%1 %2 %3")
                 .arg(n.problem)
                 .arg(QLatin1String(SeverityName(n.severity).data()), QLatin1String(n.rule.data()));
    QVERIFY2(got == notices, qPrintable(got.join(", ")));
    // Each left-out problem counts once. For example, Moodle exports 1 of the 4 problems, so
    // leftOut is 4 - 1 = 3.
    QCOMPARE(plan.leftOut, 4 - static_cast<std::int32_t>(exported.size()));
  }

  void messagesSayWhatAndThatItIsLeftOut() {
    const ProblemSet set = MixedSet();
    const SetCheck check = CheckSet(set);
    const OutputPlan moodle = PlanOutput(check, OutputKind::Moodle);
    // Following the order in leavesOut_data, Moodle's notices are problem 2's error, then 3's
    // duplicate, then 4's ambiguous. Index 1 names the repeated choice "red".
    QCOMPARE(moodle.notices[1].message,
             QStringLiteral("同じ選択肢「red」が2つあります。Moodle は同じ項目を受け付けません"
                            "（書き出しません）"));
    QCOMPARE(moodle.notices[2].message,
             QStringLiteral("正解の順が 2 通りあります。Moodle の並べ替え問題は正解の順を1つしか"
                            "持てません（書き出しません）"));
    // QTI keeps problem 3, so its ambiguous message says every order is written as right and has
    // no not-written suffix.
    const OutputPlan qti = PlanOutput(check, OutputKind::Qti);
    QCOMPARE(qti.notices[1].message,
             QStringLiteral("正解の順が 2 通りあります。どの順も正解として書き出します"));
  }

  // QTI matches each right order in turn: 24 go out, 120 are left out.
  void qtiLeavesOutPastItsOrderBound() {
    // Equal choices make every permutation right: four "go" give 4! = 24 orders and five give 5! =
    // 120. The message puts QTI's limit at 24, so problem 1 goes out and problem 2 is left out
    // with a warning.
    const ProblemSet set = BuildSet(
        u"Equal", {{u"四つ", u"go go go go.", {u"go", u"go", u"go", u"go"}, u".", u""},
                   {u"五つ", u"go go go go go.", {u"go", u"go", u"go", u"go", u"go"}, u".", u""}});
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Qti);
    QCOMPARE(Numbers(plan), std::vector<std::int32_t>{1});
    QCOMPARE(plan.leftOut, 1);
    QCOMPARE(plan.notices.size(), std::size_t{2});
    QCOMPARE(plan.notices[1].problem, 2);
    QCOMPARE(plan.notices[1].severity, Severity::Warning);
    QCOMPARE(plan.notices[1].message,
             QStringLiteral("正解の順が 120 通りあります。QTI には 24 通りまでしか書き出しません"
                            "（書き出しません）"));
  }

  void strayLinesAreNamedForTheSet() {
    ProblemSet whole = MixedSet();
    TStringList lines;
    lines.Add(whole.title);
    for (const Problem& problem : whole.problems)
      for (std::string_view field : problem.fields()) lines.Add(field);
    // The single extra line becomes a cut problem after problem 4.
    lines.Add("stray");
    const ProblemSet set = ProblemSetFromLines(std::move(lines));
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Qti);
    // Problem 0 stands for the set itself, so the error about the stray lines is named for the set
    // and not for a problem.
    QCOMPARE(plan.notices.front().problem, 0);
    QCOMPARE(plan.notices.front().severity, Severity::Error);
    QVERIFY(plan.notices.front().message.endsWith(QStringLiteral("（書き出しません）")));
    QCOMPARE(Numbers(plan), (std::vector<std::int32_t>{1, 3, 4}));
    // The lines of a cut last problem count as a problem left out.
    QCOMPARE(plan.leftOut, 2);
  }

  // Each kind gives only problem 1. The all-empty problem 2 is left out with the Blank rule and is
  // the only notice.
  void blankProblemIsLeftOutOfBoth() {
    // The editor pads a short set with an all-empty problem; it must never
    // become an item without choices.
    const ProblemSet set = BuildSet(u"Padded", {{u"兄は東京に住んでいる。",
                                                 u"My brother lives in Tokyo.",
                                                 {u"in Tokyo", u"lives"},
                                                 u".",
                                                 u"My brother"},
                                                {u"", u"", {}, u"", u""}});
    const SetCheck check = CheckSet(set);
    for (OutputKind target :
         {OutputKind::Page, OutputKind::Worksheet, OutputKind::Qti, OutputKind::Moodle}) {
      const OutputPlan plan = PlanOutput(check, target);
      QCOMPARE(Numbers(plan), std::vector<std::int32_t>{1});
      QCOMPARE(plan.leftOut, 1);
      QCOMPARE(plan.notices.size(), std::size_t{1});
      QCOMPARE(plan.notices[0].problem, 2);
      QCOMPARE(plan.notices[0].rule, rule::Blank);
    }
  }

  void namesAreShortAndSortInSetOrder() {
    // The number is zero-padded to the given width, and a number already as wide as the width is
    // not padded.
    QCOMPARE(ProblemName(7, 3), std::string("Q007"));
    QCOMPARE(ProblemName(123, 3), std::string("Q123"));
    QCOMPARE(ProblemName(42, 6), std::string("Q000042"));
    const ProblemSet set = MixedSet();
    const SetCheck check = CheckSet(set);
    // The four-problem Mixed set is planned with a name width of 3.
    QCOMPARE(PlanOutput(check, OutputKind::Qti).nameWidth, 3);
  }

  // Written as they are, but named: a learner would see the answer.
  void giveawaysAreWarnedOfAndMoodleWantsTwoChoices() {
    // Problem 1's choices are already in the answer order, which gives an unshuffled warning.
    // Problem 2 has one choice, which gives a few warning. Both are still written, except that
    // Moodle leaves out problem 2.
    const ProblemSet set =
        BuildSet(u"Giveaway",
                 {{u"これはペンです。", u"This is a pen.", {u"This", u"is", u"a pen"}, u".", u""},
                  {u"こんにちは。", u"Hello.", {u"Hello"}, u".", u""}});
    const SetCheck check = CheckSet(set);
    for (OutputKind kind : {OutputKind::Page, OutputKind::Worksheet, OutputKind::Qti}) {
      const OutputPlan plan = PlanOutput(check, kind);
      QCOMPARE(Numbers(plan), (std::vector<std::int32_t>{1, 2}));
      QStringList rules;
      for (const Finding& n : plan.notices)
        rules << QStringLiteral("%1 %2 %3")
                     .arg(n.problem)
                     .arg(QLatin1String(SeverityName(n.severity).data()),
                          QLatin1String(n.rule.data()));
      QVERIFY2(rules.contains("1 warning unshuffled") && rules.contains("2 warning few"),
               qPrintable(rules.join(',')));
    }
    const OutputPlan moodle = PlanOutput(check, OutputKind::Moodle);
    QCOMPARE(Numbers(moodle), std::vector<std::int32_t>{1});
    QCOMPARE(moodle.leftOut, 1);
    QCOMPARE(moodle.notices.back().problem, 2);
    QCOMPARE(moodle.notices.back().rule, rule::Few);
    QVERIFY(moodle.notices.back().message.endsWith(QStringLiteral("（書き出しません）")));
  }

  // An output's check keeps only the findings the plan reads, and plans
  // the same as the whole check: every kind of problem the plan leaves out
  // or warns of, with findings the plan does not read beside them.
  void planReadsNoFindingItDoesNotKeep() {
    std::vector<ProblemText> problems = MixedProblems();
    // Problems 5 to 9 add a blank problem, a giveaway, a single choice, one with no Japanese, and
    // an extra-word problem. With 1 to 4 this covers every leave-out and warning case.
    problems.insert(
        problems.end(),
        {{u"", u"", {}, u"", u""},
         {u"これはペンです。", u"This is a pen.", {u"This", u"is", u"a pen"}, u".", u""},
         {u"こんにちは。", u"Hello.", {u"Hello"}, u".", u""},
         {u"", u"My brother lives in Tokyo.", {u"lives", u"in Tokyo"}, u".", u"My brother"},
         kExtraWordProblem});
    const ProblemSet set = BuildSet(u"All", problems);
    const SetCheck whole = CheckSet(set);
    // The PlanReads filter keeps fewer findings. Each kind's notices, messages, numbers and
    // leftOut must still match the plan made from the whole check.
    const SetCheck kept = CheckSet(set, PlanReads);
    QVERIFY(kept.findings.size() < whole.findings.size());
    const auto lines = [](const OutputPlan& plan) {
      QStringList out;
      for (const Finding& n : plan.notices)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(n.problem)
                   .arg(QLatin1String(SeverityName(n.severity).data()),
                        QLatin1String(n.rule.data()), n.message);
      for (const CheckedProblem* p : plan.problems) out << QString::number(p->problem->number);
      return out << QString::number(plan.leftOut);
    };
    for (OutputKind kind :
         {OutputKind::Page, OutputKind::Worksheet, OutputKind::Qti, OutputKind::Moodle})
      QCOMPARE(lines(PlanOutput(kept, kind, &set)), lines(PlanOutput(whole, kind, &set)));
  }

  // The problems chosen are the only ones taken, and the only ones noticed:
  // problem 2's error is not said when 2 was not chosen.
  void takesTheChosenProblemsOnly() {
    const ProblemSet set = MixedSet();
    const SetCheck check = CheckSet(set);
    // Problems 2 and 3 are not chosen, so they are neither counted in leftOut nor named in
    // notices. Only problem 4's warnings remain.
    const OutputPlan plan = PlanOutput(check, OutputKind::Page, &set, ProblemChoice{{1, 4}});
    QCOMPARE(Numbers(plan), (std::vector<std::int32_t>{1, 4}));
    QCOMPARE(plan.leftOut, 0);
    for (const Finding& n : plan.notices) QCOMPARE(n.problem, 4);
    // Problem 2 is chosen but fails to rebuild, so it is left out (leftOut 1) and only problem 3
    // goes out.
    const OutputPlan withError = PlanOutput(check, OutputKind::Page, &set, ProblemChoice{{2, 3}});
    QCOMPARE(Numbers(withError), std::vector<std::int32_t>{3});
    QCOMPARE(withError.leftOut, 1);
  }

  // A sheet prints (1), (2), ...; each run of set numbers printed under
  // other numbers is named once.
  void printedNumbersNameTheSetsProblems_data() {
    QTest::addColumn<std::vector<std::int32_t>>("chosen");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("the whole set") << std::vector<std::int32_t>{} << QStringList{};
    QTest::newRow("from the start") << std::vector<std::int32_t>{1, 2} << QStringList{};
    // A chosen problem whose printed number differs from its set number gets a note, and a run of
    // such problems shares one note. With 1, 2, 5, 6, 9, problems 1 and 2 print as (1) and (2) and
    // get no note, 5 to 6 print as (3) to (4), and 9 prints as (5).
    QTest::newRow("one gap") << std::vector<std::int32_t>{1, 3}
                             << QStringList{"3 問題 3 は (2) として印刷します"};
    QTest::newRow("a run") << std::vector<std::int32_t>{4, 5, 6}
                           << QStringList{"4 問題 4〜6 は (1)〜(3) として印刷します"};
    QTest::newRow("gaps") << std::vector<std::int32_t>{1, 2, 5, 6, 9}
                          << QStringList{"5 問題 5〜6 は (3)〜(4) として印刷します",
                                         "9 問題 9 は (5) として印刷します"};
  }
  void printedNumbersNameTheSetsProblems() {
    QFETCH(std::vector<std::int32_t>, chosen);
    QFETCH(QStringList, notes);
    std::vector<ProblemText> problems;
    // Nine copies of the unique problem, so nothing is left out and printed numbers depend only on
    // the choice.
    for (int n = 0; n < 9; ++n) problems.push_back(MixedProblems()[0]);
    const ProblemSet set = BuildSet(u"Nine", problems);
    const SetCheck check = CheckSet(set);
    const OutputPlan plan =
        PlanOutput(check, OutputKind::Worksheet, &set, ProblemChoice{std::move(chosen)});
    QStringList got;
    for (const Finding& n : PrintedNumberNotices(plan.problems)) {
      QCOMPARE(n.severity, Severity::Note);
      QCOMPARE(n.rule, rule::Renumbered);
      got << QString::number(n.problem) + QLatin1Char(' ') + n.message;
    }
    QCOMPARE(got, notes);
  }

  // A problem left out with an error shifts the numbers after it.
  void aProblemLeftOutShiftsTheNumbersAfterIt() {
    const ProblemSet set = MixedSet();
    const SetCheck check = CheckSet(set);
    // On the worksheet, problem 2 of the Mixed set is left out, so problems 3 and 4 move up to (2)
    // and (3). Problem 1 keeps (1) and gets no note.
    const FindingList notes =
        PrintedNumberNotices(PlanOutput(check, OutputKind::Worksheet).problems);
    QCOMPARE(notes.size(), std::size_t{1});
    QCOMPARE(notes[0].message, QStringLiteral("問題 3〜4 は (2)〜(3) として印刷します"));
  }

  void titleFallsBackWhenBlank() {
    // The title is trimmed of ASCII and ideographic spaces, and a title that becomes empty falls
    // back to the fixed name 問題集.
    const ProblemSet set = BuildSet(u"\u3000 ", {});
    QCOMPARE(OutputTitle(set), std::string("問題集"));
    const ProblemSet named = BuildSet(u" 第1回 ", {});
    QCOMPARE(QString::fromStdString(OutputTitle(named)), QStringLiteral("第1回"));
  }
};

// The tests need no window, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(OutputPlanTest)
#include "output_plan_test.moc"
