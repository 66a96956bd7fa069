// The worksheet's versions and options without a page: which order each
// version shows, the marks, the positions asked for.
#include "publish/output/worksheet_versions.h"

#include <QTest>
#include <set>

#include "problem_fixture.h"
#include "publish/check/set_check.h"
#include "publish/output/output_plan.h"
#include "publish/output/worksheet_pages.h"
#include "publish/output/worksheet_plan.h"
#include "publish_app/messages/message_language.h"

namespace {

// A problem with its choices stored as given; the answer is `english`.
ProblemLines Stored(std::string english, std::vector<std::string> choices, std::string start,
                    std::string end) {
  ProblemLines lines;
  lines.english = std::move(english);
  for (std::size_t k = 0; k < choices.size(); ++k) lines.choices[k] = choices[k];
  lines.sentenceStart = std::move(start);
  lines.sentenceEnd = std::move(end);
  return lines;
}

std::vector<std::string> Looks(const VersionProblem& shown) {
  std::vector<std::string> looks;
  for (std::int32_t slot : shown.shown)
    looks.push_back(CompareForm(shown.checked->problem->choice(static_cast<std::size_t>(slot))));
  return looks;
}

}  // namespace

class WorksheetVersionsTest : public QObject {
  Q_OBJECT
 private slots:
  // The texts read here are the Japanese the window shows.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

  // Each version shows every problem in an order that is no right one and
  // that no other version shows, as far as the problem's choices allow.
  void versionsShowOtherOrders_data() {
    QTest::addColumn<int>("variants");
    QTest::addColumn<bool>("shuffleProblems");
    QTest::newRow("two") << 2 << false;
    QTest::newRow("four") << 4 << false;
    QTest::newRow("three, problems shuffled") << 3 << true;
  }
  void versionsShowOtherOrders() {
    QFETCH(int, variants);
    QFETCH(bool, shuffleProblems);
    const ProblemSet set = SetOf(SetLines({
        // Stored in the answer order: version A may not keep it.
        Stored("I go to school by train.", {"go", "to school", "by train"}, "I", "."),
        // Two choices: one order only is no answer, so every version shows it.
        Stored("It is red.", {"is", "red"}, "It", "."),
        // Equal choices look alike however they trade places.
        Stored("It is very very cold.", {"very", "cold", "is", "very"}, "It", "."),
        Stored("She reads a book every day.", {"every day", "reads", "a book"}, "She", "."),
        // One choice: every order is right.
        Stored("Go.", {"Go"}, "", "."),
    }));
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Worksheet);
    WorksheetOptions options;
    options.variants = variants;
    options.shuffleProblems = shuffleProblems;
    options.seed = 11;
    const std::vector<WorksheetVersion> versions = MakeVersions(plan.problems, options);
    QCOMPARE(static_cast<int>(versions.size()), variants);
    std::set<std::vector<const CheckedProblem*>> problemOrders;
    for (int v = 0; v < variants; ++v) {
      const WorksheetVersion& version = versions[static_cast<std::size_t>(v)];
      QCOMPARE(version.letter, QString(QChar(u'A' + v)));
      QCOMPARE(version.problems.size(), plan.problems.size());
      std::vector<const CheckedProblem*> order;
      for (std::size_t i = 0; i < version.problems.size(); ++i) {
        const VersionProblem& shown = version.problems[i];
        order.push_back(shown.checked);
        std::vector<std::int32_t> sorted(shown.shown.begin(), shown.shown.end());
        std::sort(sorted.begin(), sorted.end());
        const ChoiceOrder& filled = shown.checked->answer.filled;
        QCOMPARE(sorted, std::vector<std::int32_t>(filled.begin(), filled.end()));
        if (shown.shown.size() > 1)
          QVERIFY2(!RightOrder(*shown.checked, shown.shown),
                   qPrintable(QStringLiteral("version %1, problem %2").arg(v).arg(i)));
        // Numbered from 1 in the order printed, whether or not the problems move.
        QCOMPARE(shown.number, static_cast<std::int32_t>(i + 1));
      }
      problemOrders.insert(order);
    }
    if (shuffleProblems) QCOMPARE(static_cast<int>(problemOrders.size()), variants);
    // Three distinct choices have five orders that are no answer; the equal
    // ones eleven that look different: enough for every version.
    for (std::size_t p : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
      std::set<std::vector<std::string>> looks;
      for (const WorksheetVersion& version : versions)
        for (const VersionProblem& shown : version.problems)
          if (shown.checked == plan.problems[p]) looks.insert(Looks(shown));
      QCOMPARE(static_cast<int>(looks.size()), variants);
    }
    // The same seed gives the same versions.
    const std::vector<WorksheetVersion> again = MakeVersions(plan.problems, options);
    for (std::size_t v = 0; v < versions.size(); ++v)
      for (std::size_t i = 0; i < versions[v].problems.size(); ++i)
        QCOMPARE(again[v].problems[i].shown, versions[v].problems[i].shown);
  }

  // A shown order gives the answer away when it reads as one: for a
  // one-extra-word problem with the extra passed over wherever it stands,
  // and with a lower-case first word standing for the capital.
  void rightOrderReadsAsTheLearnerWould_data() {
    QTest::addColumn<int>("problem");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("right");
    QTest::newRow("extra last") << 0 << QList<int>{1, 3, 0, 2} << true;
    QTest::newRow("extra inside") << 0 << QList<int>{1, 2, 3, 0} << true;
    QTest::newRow("extra first") << 0 << QList<int>{2, 1, 3, 0} << true;
    QTest::newRow("extra, wrong order") << 0 << QList<int>{0, 1, 2, 3} << false;
    QTest::newRow("lower-case first word") << 1 << QList<int>{1, 2, 0} << true;
    QTest::newRow("lower-case, wrong order") << 1 << QList<int>{0, 1, 2} << false;
  }
  void rightOrderReadsAsTheLearnerWould() {
    QFETCH(int, problem);
    QFETCH(QList<int>, order);
    QFETCH(bool, right);
    ProblemLines extra = Stored("I go to school every morning.",
                                {"every morning", "go", "the", "to school"}, "I", ".");
    extra.japanese = "\x8e\x84\x82\xcd\x81\x69\x82\x50\x8c\xea\x95\x73\x97\x76\x81\x6a";
    const ProblemSet set = SetOf(SetLines({
        extra,
        Stored("This is my pen.", {"my pen", "this", "is"}, "", "."),
    }));
    const SetCheck check = CheckSet(set);
    const CheckedProblem& checked = check.problems[static_cast<std::size_t>(problem)];
    QVERIFY(!checked.HasError());
    QCOMPARE(RightOrder(checked, ChoiceOrder(order.begin(), order.end())), right);
  }

  // Without versions the sheet is the set as stored, numbered without the
  // gap a problem left out would leave.
  void oneSheetIsTheSetAsStored() {
    const ProblemSet set = SetOf(SetLines({
        Stored("I go to school by train.", {"go", "to school", "by train"}, "I", "."),
        Stored("This one cannot be built.", {"cannot", "be", "made"}, "This one", "."),
        Stored("She reads a book every day.", {"every day", "reads", "a book"}, "She", "."),
    }));
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Worksheet);
    const std::vector<WorksheetVersion> versions = MakeVersions(plan.problems, {});
    QCOMPARE(versions.size(), std::size_t{1});
    QVERIFY(versions[0].letter.isEmpty());
    for (std::size_t i = 0; i < plan.problems.size(); ++i) {
      QCOMPARE(versions[0].problems[i].shown, plan.problems[i]->answer.filled);
      QCOMPARE(versions[0].problems[i].number, static_cast<std::int32_t>(i + 1));
    }
  }

  void askPositions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("positions");  // empty: refused
    QTest::newRow("two") << QStringLiteral("2,4") << QList<int>{2, 4};
    QTest::newRow("in any order, blanks") << QStringLiteral("4, 2") << QList<int>{2, 4};
    QTest::newRow("one") << QStringLiteral("7") << QList<int>{7};
    QTest::newRow("twice") << QStringLiteral("2,2") << QList<int>{};
    QTest::newRow("zero") << QStringLiteral("0") << QList<int>{};
    QTest::newRow("past seven") << QStringLiteral("8") << QList<int>{};
    QTest::newRow("a word") << QStringLiteral("two") << QList<int>{};
    QTest::newRow("nothing") << QString() << QList<int>{};
  }
  void askPositions() {
    QFETCH(QString, text);
    QFETCH(QList<int>, positions);
    const std::optional<std::vector<int>> parsed = AskPositions(text);
    QCOMPARE(parsed.has_value(), !positions.isEmpty());
    if (parsed) QCOMPARE(QList<int>(parsed->begin(), parsed->end()), positions);
  }

  void marksOfEachStyle_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("marks");
    QTest::newRow("digits") << QStringLiteral("1") << QStringLiteral("1234567");
    QTest::newRow("lower") << QStringLiteral("a") << QStringLiteral("abcdefg");
    QTest::newRow("upper") << QStringLiteral("A") << QStringLiteral("ABCDEFG");
    QTest::newRow("katakana") << QStringLiteral("ア") << QStringLiteral("アイウエオカキ");
    QTest::newRow("circled") << QStringLiteral("①") << QStringLiteral("①②③④⑤⑥⑦");
  }
  void marksOfEachStyle() {
    QFETCH(QString, name);
    QFETCH(QString, marks);
    const std::optional<ChoiceLabels> labels = ChoiceLabelsNamed(name);
    QVERIFY(labels);
    QString all;
    for (int i = 0; i < ChoiceLabelCount; ++i) all += ChoiceLabel(*labels, i);
    QCOMPARE(all, marks);
    QVERIFY(!ChoiceLabelsNamed(QStringLiteral("i")));
  }

  // A position past a problem's answer names the problem.
  void askBeyondAnAnswerNamesTheProblem() {
    const ProblemSet set = SetOf(SetLines({
        Stored("I go to school by train.", {"go", "to school", "by train"}, "I", "."),
        Stored("She reads a book every day.", {"every day", "reads", "a", "book"}, "She", "."),
    }));
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Worksheet);
    QVERIFY(AskBeyondAnswers(plan.problems, {2, 3}).empty());
    const std::vector<Finding> beyond = AskBeyondAnswers(plan.problems, {2, 4});
    QCOMPARE(beyond.size(), std::size_t{1});
    QCOMPARE(beyond[0].problem, 1);
    QCOMPARE(beyond[0].severity, Severity::Error);
    QVERIFY(beyond[0].message.contains(QStringLiteral("4番目")));
  }

  // The worksheet's plan leaves out what the asked positions cannot reach,
  // naming each problem, and says which set problem each printed number is
  // wherever the two differ, a run of them in one line.
  void planLeavesOutWhatItCannotAsk_data() {
    QTest::addColumn<QList<int>>("ask");
    QTest::addColumn<QList<int>>("kept");    // set numbers printed, in order
    QTest::addColumn<QStringList>("notes");  // "problem: message" of the worksheet's own notices
    QTest::newRow("whole order") << QList<int>{} << QList<int>{1, 3, 4, 5}
                                 << QStringList{QStringLiteral(
                                        "3: 問題 3〜5 は (2)〜(4) として印刷します")};
    QTest::newRow("2,4") << QList<int>{2, 4} << QList<int>{3, 5}
                         << QStringList{
                                QStringLiteral("1: 答えの語句が 3 個しかないので 4番目は聞けません"
                                               "（書き出しません）"),
                                QStringLiteral("4: 答えの語句が 3 個しかないので 4番目は聞けません"
                                               "（書き出しません）"),
                                QStringLiteral("3: 問題 3 は (1) として印刷します"),
                                QStringLiteral("5: 問題 5 は (2) として印刷します")};
    QTest::newRow("beyond every answer")
        << QList<int>{5} << QList<int>{}
        << QStringList{QStringLiteral(
                           "1: 答えの語句が 3 個しかないので 5番目は聞けません（書き出しません）"),
                       QStringLiteral(
                           "3: 答えの語句が 4 個しかないので 5番目は聞けません（書き出しません）"),
                       QStringLiteral(
                           "4: 答えの語句が 3 個しかないので 5番目は聞けません（書き出しません）"),
                       QStringLiteral(
                           "5: 答えの語句が 4 個しかないので 5番目は聞けません（書き出しません）")};
  }
  void planLeavesOutWhatItCannotAsk() {
    QFETCH(QList<int>, ask);
    QFETCH(QList<int>, kept);
    QFETCH(QStringList, notes);
    const ProblemSet set = SetOf(SetLines({
        Stored("I go to school by train.", {"go", "to school", "by train"}, "I", "."),
        Stored("This one cannot be built.", {"cannot", "be", "made"}, "This one", "."),
        Stored("She reads a book every day.", {"every day", "reads", "a", "book"}, "She", "."),
        Stored("It is very cold.", {"cold", "very", "is"}, "It", "."),
        Stored("We played soccer after school.", {"soccer", "after", "played", "school"}, "We",
               "."),
    }));
    const SetCheck check = CheckSet(set);
    OutputPlan plan = PlanOutput(check, OutputKind::Worksheet);
    const std::size_t before = plan.notices.size();
    const std::int32_t leftBefore = plan.leftOut;
    WorksheetOptions options;
    options.ask.assign(ask.begin(), ask.end());
    UseWorksheetOptions(plan, options);
    QList<int> numbers;
    for (const CheckedProblem* checked : plan.problems) numbers << checked->problem->number;
    QCOMPARE(numbers, kept);
    QStringList said;
    for (std::size_t i = before; i < plan.notices.size(); ++i)
      said << QStringLiteral("%1: %2").arg(plan.notices[i].problem).arg(plan.notices[i].message);
    QCOMPARE(said, notes);
    QCOMPARE(plan.leftOut - leftBefore, 4 - kept.size());
    for (std::size_t i = before; i < plan.notices.size(); ++i)
      QCOMPARE(plan.notices[i].severity, plan.notices[i].rule == std::string_view("ask")
                                             ? Severity::Warning
                                             : Severity::Note);
  }

  // A part is set tight where that saves a page, and never ends with one
  // block alone on a page when it can help it.
  void partPages_data() {
    QTest::addColumn<QList<double>>("heights");  // each with a gap of 1, tight 0.5
    QTest::addColumn<double>("shrink");          // how much less a block is tight
    QTest::addColumn<double>("room");            // on every page
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<bool>("tight");
    const QList<double> twenty(20, 9.0);  // 10 a row, 9.5 tight
    QTest::newRow("fits") << QList<double>{9, 9, 9} << 0.0 << 100.0 << QList<int>{0} << false;
    QTest::newRow("the lone last row set tight comes back")
        << twenty << 0.0 << 195.0 << QList<int>{0} << true;
    QTest::newRow("two rows over, set tight, come back")
        << twenty << 1.5 << 180.0 << QList<int>{0} << true;
    QTest::newRow("tight saves no page: one comes over")
        << twenty << 0.0 << 189.2 << QList<int>{0, 18} << false;
    QTest::newRow("two on the last page stay as they are")
        << QList<double>(18, 9.0) << 0.0 << 160.0 << QList<int>{0, 16} << false;
    QTest::newRow("one to a page: nothing to balance")
        << QList<double>{90, 90} << 0.0 << 100.0 << QList<int>{0, 1} << false;
    QTest::newRow("taller than a page, still placed")
        << QList<double>{150, 9} << 0.0 << 100.0 << QList<int>{0, 1} << false;
  }
  void partPages() {
    QFETCH(QList<double>, heights);
    QFETCH(double, shrink);
    QFETCH(double, room);
    QFETCH(QList<int>, starts);
    QFETCH(bool, tight);
    std::vector<BlockRoom> blocks;
    for (double height : heights) blocks.push_back({height, 1, height - shrink, 0.5});
    const PartPages pages = PlanPartPages(blocks, room, room);
    QCOMPARE(QList<int>(pages.starts.begin(), pages.starts.end()), starts);
    QCOMPARE(pages.tight, tight);
  }
};

QTEST_GUILESS_MAIN(WorksheetVersionsTest)
#include "worksheet_versions_test.moc"
