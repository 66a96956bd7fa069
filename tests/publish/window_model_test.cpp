// The widget-free parts of the companion window: the table of problems, its
// severity filter and the detail of one problem.

#include <QTest>

#include "problem_fixture.h"
#include "publish_app/messages/message_language.h"
#include "publish_app/window/problem_detail.h"
#include "publish_app/window/problem_table_model.h"
#include "publish_app/window/window_finding_text.h"

namespace {

// A problem with its Japanese text cleared; as the fourth problem it is shown as 空の問題, and its
// detail says there is no answer.
ProblemLines Blank() {
  ProblemLines p;
  p.japanese.clear();
  return p;
}

}  // namespace

class WindowModelTest : public QObject {
  Q_OBJECT
 private slots:
  // The texts read here are the Japanese the window shows.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

  // Qt runs init before every test slot, so each test gets a freshly built set and check.
  void init() {
    set_ = SetOf(SetLines({SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}),
                           SplitProblem("I am a boy", "I/am/a/boy|", {1}),
                           SplitProblem("I think that that is right.",
                                        "I / think / that / that / is / right / .|", {0, 0, 0, 0}),
                           Blank()},
                          "\x80title"));
    // The models below keep a pointer to check_, so it must outlive them; each test's model is a
    // local that goes first.
    check_ = CheckSet(set_);
  }

  // The detail, the row's findings and its tooltip write each finding in
  // the window's one form.
  void oneTextOfAFindingEverywhere() {
    ProblemTableModel model;
    model.SetCheck(&check_);
    const FindingRun findings = check_.FindingsOf(1);
    QCOMPARE(findings.size(), std::size_t{2});
    const ProblemDetail detail = DescribeProblem(check_, 1);
    QStringList texts;
    for (const Finding& finding : findings) texts.append(WindowFindingText(finding));
    // The detail lists the findings in the same order as FindingsOf.
    QCOMPARE(detail.findings, texts);
    QCOMPARE(model.index(1, 0).data(ProblemTableModel::FindingsRole).toString(),
             texts.join(QLatin1Char('\n')));
    const QString tip = model.index(1, 0).data(Qt::ToolTipRole).toString();
    // The tooltip is rich text, so each finding is looked for in its HTML-escaped form.
    for (const QString& text : texts) QVERIFY2(tip.contains(text.toHtmlEscaped()), qPrintable(tip));
    model.SetCheck(nullptr);
  }

  void rowsShowNumberEnglishStatusAndRules() {
    ProblemTableModel model;
    model.SetCheck(&check_);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 4);
    const auto cell = [&](int row, int column) {
      return model.index(row, column).data().toString();
    };
    // The number column is one-based: row 1 shows "2".
    QCOMPARE(cell(1, ProblemTableModel::NumberColumn), QStringLiteral("2"));
    QCOMPARE(cell(1, ProblemTableModel::EnglishColumn), QStringLiteral("I am a boy"));
    QCOMPARE(cell(0, ProblemTableModel::StatusColumn), QStringLiteral("OK"));
    QCOMPARE(cell(1, ProblemTableModel::StatusColumn), QStringLiteral("エラー"));
    QCOMPARE(cell(2, ProblemTableModel::StatusColumn), QStringLiteral("警告"));
    // The rules in Japanese; their ASCII names stay for scripts.
    QCOMPARE(cell(1, ProblemTableModel::RulesColumn),
             QStringLiteral("組み立て不可、選択肢が少ない"));
    // RuleNamesRole gives the ASCII names in the same order as the Japanese rules column: rebuild
    // for 組み立て不可, few for 選択肢が少ない.
    QCOMPARE(model.index(1, ProblemTableModel::RulesColumn)
                 .data(ProblemTableModel::RuleNamesRole)
                 .toString(),
             QStringLiteral("rebuild, few"));
    QCOMPARE(cell(3, ProblemTableModel::RulesColumn), QStringLiteral("空の問題"));
    QVERIFY(
        model.index(2, 0)
            .data(ProblemTableModel::FindingsRole)
            .toString()
            .startsWith(QStringLiteral("警告［複数の正解 ambiguous］答えの順が 2 通りあります")));
    // The tooltip is the same text, escaped inside rich text.
    const QString tip = model.index(1, 0).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(QStringLiteral("<p>")) &&
                 tip.contains(QStringLiteral("エラー［組み立て不可 rebuild］")),
             qPrintable(tip));
    model.SetCheck(nullptr);
    // With the check removed, the model has no rows.
    QCOMPARE(model.rowCount(), 0);
  }

  void filterBySeverity_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<int>>("numbers");
    // Filters are passed as int so the column needs no registered type; they are cast back at
    // SetFilter.
    QTest::newRow("all") << int(ProblemFilter::All) << QList<int>{1, 2, 3, 4};
    QTest::newRow("errors") << int(ProblemFilter::Errors) << QList<int>{2};
    // Problem 2, which has an error, also passes the warnings filter, so one problem can appear
    // under more than one filter.
    QTest::newRow("warnings") << int(ProblemFilter::Warnings) << QList<int>{2, 3, 4};
    QTest::newRow("notes") << int(ProblemFilter::Notes) << QList<int>{};
    QTest::newRow("clean") << int(ProblemFilter::Clean) << QList<int>{1};
  }
  void filterBySeverity() {
    QFETCH(int, filter);
    QFETCH(QList<int>, numbers);
    ProblemTableModel model;
    model.SetCheck(&check_);
    ProblemFilterModel filtered;
    filtered.setSourceModel(&model);
    filtered.SetFilter(static_cast<ProblemFilter>(filter));
    QList<int> shown;
    for (int row = 0; row < filtered.rowCount(); ++row)
      shown.append(filtered.index(row, ProblemTableModel::NumberColumn).data().toInt());
    QCOMPARE(shown, numbers);
  }

  void detailAsTheLearnerSeesIt() {
    const ProblemDetail detail = DescribeProblem(check_, 0);
    QCOMPARE(detail.heading, QStringLiteral("問題 1"));
    QCOMPARE(detail.japanese, QStringLiteral("私は少年です。"));
    QCOMPARE(detail.sentenceStart, QStringLiteral("I "));
    QCOMPARE(detail.tiles.size(), std::size_t{3});
    QCOMPARE(detail.tiles[0].text, QStringLiteral("a "));
    QCOMPARE(detail.tiles[2].text, QStringLiteral("am "));
    QCOMPARE(detail.tiles[2].number, 3);
    QCOMPARE(detail.sentenceEnd, QStringLiteral(" ."));
    QCOMPARE(detail.answer, QStringLiteral("答え: I am a boy.\n選択肢の順: 3 → 1 → 2"));
    QVERIFY(detail.findings.isEmpty());
  }

  void detailOfProblemsWithoutOneAnswer() {
    const ProblemDetail cut = DescribeProblem(check_, 1);
    QCOMPARE(cut.tiles.size(), std::size_t{1});
    QCOMPARE(cut.tiles[0].text, QStringLiteral("m"));
    QCOMPARE(cut.answer, QStringLiteral("答えの順が見つかりません。"));
    QVERIFY(cut.findings[0].startsWith(QStringLiteral("エラー［組み立て不可 rebuild］")));
    const ProblemDetail twoWays = DescribeProblem(check_, 2);
    // The two orders differ only by swapping tiles 3 and 4, and both give the one sentence shown.
    QCOMPARE(twoWays.answer,
             QStringLiteral("答え: I think that that is right.\n"
                            "選択肢の順（2 通り）: 2 → 3 → 4 → 5 → 1 / 2 → 4 → 3 → 5 → 1"));
    QCOMPARE(DescribeProblem(check_, 3).answer, QStringLiteral("空の問題です。答えはありません。"));
  }

 private:
  ProblemSet set_;
  SetCheck check_;
};

// Uses a core application with no GUI; the models need no widgets.
QTEST_GUILESS_MAIN(WindowModelTest)
#include "window_model_test.moc"
