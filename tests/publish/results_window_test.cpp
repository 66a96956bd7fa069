// "結果を集計" on the offscreen platform: a class's folder of results files
// and pasted codes (made by results_fixtures.py) as the class table, the
// chart and the problems, hardest first, a problem's detail, learners'
// names shown as the plain text they are, and the export.

#include "publish_app/window/results_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "publish/results/tally_sheet.h"
#include "publish_app/window/publish_window.h"
#include "publish_app/window/rate_chart.h"
#include "ui/window_fonts.h"

namespace {

// With the variable unset this is empty, the paths become "/set.qvl", and initTestCase fails with
// the empty value as its message.
QString Fixtures() { return qEnvironmentVariable("QUORVEL_RESULTS_FIXTURES"); }

// The display text of a model cell, read through the view's model as a user would see it.
QString Cell(const QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

QString ProblemColumn(const QTableView* view, int row) { return Cell(view, row, 0); }

// A results file of one learner whose name and class look like markup.
QByteArray MarkupLearner(const QString& sha) {
  // Written out here, not by the program's own code; the name is markup.
  QString text =
      "{'format':'quorvel-results','version':1,'set':{'sha256':'SHA'},"
      "'learner':{'class':'<i>3</i>','number':'1','name':'<b>太字</b><img src=/dev/zero>'},"
      "'attempt':'a','saved':'2026-12-17T09:00:00Z','statements':[{'verb':{'id':"
      "'http://adlnet.gov/expapi/verbs/answered'},'object':{'id':"
      "'urn:quorvel:set:SHA:problem:4'},'result':{'response':'1[,]2[,]3',"
      "'success':false,'duration':'PT3S'}}]}";
  // Every single quote becomes a double quote, turning the literal into JSON; a single quote
  // inside any value would be changed too.
  text.replace(u'\'', u'"');
  // Both the set's sha256 and the problem's URN get the real hash of set.qvl, so the results file
  // names the same set the window opened.
  text.replace(QStringLiteral("SHA"), sha);
  return text.toUtf8();
}

}  // namespace

class ResultsWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Stops the whole run at once, naming the fixtures path, when set.qvl is not there.
    QVERIFY2(QFileInfo::exists(Fixtures() + QStringLiteral("/set.qvl")), qPrintable(Fixtures()));
    InstallWindowFaceSubstitutes();
  }

  void classFolderIsTallied() {
    ResultsWindow window(Fixtures() + QStringLiteral("/set.qvl"));
    window.AddPaths({Fixtures() + QStringLiteral("/class")});
    // The class folder holds results for 30 learners.
    QCOMPARE(window.Tally().learners.size(), std::size_t{30});
    const QTableView* table = window.ClassTable();
    QCOMPARE(table->model()->rowCount(), 30);
    // Problem 1 sits at column 5, so the 25 columns are five leading learner columns and 20
    // problem columns, 5 to 24.
    QCOMPARE(table->model()->columnCount(), 25);
    QCOMPARE(table->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("問1"));
    // Sorted as a class list: 1組 1番 first, 2組 15番 last.
    QCOMPARE(Cell(table, 0, 0) + Cell(table, 0, 1), QStringLiteral("11"));
    QCOMPARE(Cell(table, 29, 0) + Cell(table, 29, 1), QStringLiteral("215"));
    // Every problem cell of a learner row holds one of the three marks.
    for (int c = 5; c < 25; ++c)
      QVERIFY(QStringList({QStringLiteral("○"), QStringLiteral("×"), QStringLiteral("—")})
                  .contains(Cell(table, 3, c)));
    // The older attempt is named in Japanese.
    QVERIFY2(window.NoticeText().startsWith(QStringLiteral("test-1-8-中村 悠真 (1).json: ")) &&
                 window.NoticeText().contains(QStringLiteral("古い解答")),
             qPrintable(window.NoticeText()));
    // The notice panel showing that message is visible in the window.
    QVERIFY(window.findChild<QPlainTextEdit*>()->isVisibleTo(&window));
  }

  void hardestFirstOrdersTableAndChart() {
    ResultsWindow window(Fixtures() + QStringLiteral("/set.qvl"));
    window.AddPaths({Fixtures() + QStringLiteral("/class")});
    const QTableView* problems = window.ProblemTable();
    QCOMPARE(problems->model()->rowCount(), 20);
    // Before hardest-first is set, rows are in problem number order.
    QCOMPARE(ProblemColumn(problems, 0), QStringLiteral("問1"));
    window.SetHardestFirst(true);
    // The two problems the made-up class mostly gets wrong come first.
    const QStringList hardest{ProblemColumn(problems, 0), ProblemColumn(problems, 1)};
    QVERIFY2(hardest.contains(QStringLiteral("問4")) && hardest.contains(QStringLiteral("問11")),
             qPrintable(hardest.join(u',')));
    const auto& bars = window.Chart()->Bars();
    QCOMPARE(bars.size(), std::size_t{20});
    // The chart follows the table, so its first bar is the table's first row.
    QCOMPARE(QStringLiteral("問%1").arg(bars[0].number), ProblemColumn(problems, 0));
    QVERIFY(bars[0].hard);
    // Rates never decrease from bar to bar, which is hardest-first order.
    for (std::size_t i = 1; i < bars.size(); ++i) QVERIFY(bars[i - 1].rate <= bars[i].rate);
    window.SetHardestFirst(false);
    // Turning the setting off puts problem 1 back at the front.
    QCOMPARE(window.Chart()->Bars()[0].number, 1);
  }

  void detailShowsWrongOrdersWithCounts() {
    ResultsWindow window(Fixtures() + QStringLiteral("/set.qvl"));
    window.AddPaths({Fixtures() + QStringLiteral("/class")});
    window.resize(900, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A click on the chart's fourth bar opens problem 4.
    RateChart* chart = window.Chart();
    // The chart's left margin is the width of "100%" plus 8. The 20 bar slots share the rest, less
    // 8 on the right. Offset 3.5 slots is the middle of the fourth bar. A change in the chart's
    // layout must be followed here.
    const double left = QFontMetricsF(chart->font()).horizontalAdvance(QStringLiteral("100%")) + 8;
    const double slot = (chart->width() - left - 8) / 20.0;
    QTest::mouseClick(chart, Qt::LeftButton, {},
                      QPoint(static_cast<int>(left + slot * 3.5), chart->height() / 2));
    // Row 3 is problem 4 in number order.
    QCOMPARE(window.ProblemTable()->currentIndex().row(), 3);
    const QString detail = window.DetailText();
    QVERIFY2(detail.startsWith(QStringLiteral("問4  彼女は英語を勉強しています。")),
             qPrintable(detail));
    // 6 right out of 30 learners is 20%.
    QVERIFY2(detail.contains(QStringLiteral("正答率 20% (30人中 6人")), qPrintable(detail));
    // Every wrong order, most common first, with how many built it.
    QVERIFY2(detail.contains(QStringLiteral("誤答 (多い順):\n  20人  is / English / studying")),
             qPrintable(detail));
  }

  void learnersTextIsPlain() {
    QTemporaryDir dir;
    // An empty hash here gives a results file that names no set.
    const QString sha = window_sha();
    QFile file(dir.filePath(QStringLiteral("markup.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(MarkupLearner(sha));
    file.close();
    ResultsWindow window(Fixtures() + QStringLiteral("/set.qvl"));
    window.AddPaths({file.fileName()});
    QCOMPARE(window.Tally().learners.size(), std::size_t{1});
    // The name cell holds the markup characters as they are, not rendered.
    QCOMPARE(Cell(window.ClassTable(), 0, 2), QStringLiteral("<b>太字</b><img src=/dev/zero>"));
    QCOMPARE(Cell(window.ClassTable(), 0, 0), QStringLiteral("<i>3</i>"));
    // Every label in the window uses plain text, so markup in a name cannot be interpreted
    // anywhere.
    for (QLabel* label : window.findChildren<QLabel*>())
      QCOMPARE(label->textFormat(), Qt::PlainText);
    // The name cell has no tooltip.
    QCOMPARE(window.ClassTable()->model()->index(0, 2).data(Qt::ToolTipRole).toString(), QString());
  }

  void exportWritesTheSheet() {
    QTemporaryDir dir;
    ResultsWindow window(Fixtures() + QStringLiteral("/set.qvl"));
    window.AddPaths({Fixtures() + QStringLiteral("/class")});
    const QString csv = dir.filePath(QStringLiteral("集計.csv"));
    // No value means the export succeeded; a value is an error message.
    QCOMPARE(window.ExportTo(csv), std::nullopt);
    QFile written(csv);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The written file holds exactly the bytes TallyCsv builds from the tally's rows.
    QCOMPARE(written.readAll().toStdString(), TallyCsv(TallyRows(window.Tally())));
    // Through the dialog, the name without its extension gets .xlsx.
    window.SetDialogRunner([&](QFileDialog& dialog) {
      dialog.selectFile(dir.filePath(QStringLiteral("集計")));
      return int(QDialog::Accepted);
    });
    window.ChooseAndExport();
    QFile xlsx(dir.filePath(QStringLiteral("集計.xlsx")));
    QVERIFY(xlsx.open(QIODevice::ReadOnly));
    // An .xlsx file is a zip archive, which starts with "PK".
    QVERIFY(xlsx.read(2) == "PK");
    // An extension other than .csv or .xlsx is refused with a message.
    QVERIFY(window.ExportTo(dir.filePath(QStringLiteral("集計.txt"))).has_value());
    // Never over a results file it read.
    const QString set = Fixtures() + QStringLiteral("/set.qvl");
    // Exporting over the opened set file is refused as well.
    QVERIFY(window.ExportTo(set).has_value());
  }

  void publishWindowOpensIt() {
    PublishWindow publish;
    publish.OpenSet(Fixtures() + QStringLiteral("/set.qvl"));
    QPushButton* button = nullptr;
    for (QPushButton* b : publish.findChildren<QPushButton*>())
      if (b->accessibleName() == QStringLiteral("結果を集計")) button = b;
    QVERIFY(button != nullptr);
    QVERIFY(button->isEnabled());
    button->click();
    ResultsWindow* results = publish.findChild<ResultsWindow*>();
    QVERIFY(results != nullptr);
    QVERIFY(results->isVisible());
    // The folder comes through the window's own dialog.
    results->SetDialogRunner([](QFileDialog& dialog) {
      dialog.selectFile(Fixtures() + QStringLiteral("/class"));
      return int(QDialog::Accepted);
    });
    // The folder chosen through the runner is tallied, giving the same 30 learners as AddPaths.
    results->ChooseFolder();
    QCOMPARE(results->Tally().learners.size(), std::size_t{30});
    // A screenshot is saved only when this variable names a path.
    const QString shot = qEnvironmentVariable("QUORVEL_RESULTS_SCREENSHOT");
    if (!shot.isEmpty()) {
      results->SetHardestFirst(true);
      results->resize(900, 860);
      QTest::qWait(200);
      QVERIFY(results->grab().save(shot));
    }
    results->close();
  }

 private:
  // The hash of set.qvl, or an empty string when it cannot be computed.
  static QString window_sha() {
    QString error;
    return SetFileHash(Fixtures() + QStringLiteral("/set.qvl"), error).value_or(QString());
  }
};

QTEST_MAIN(ResultsWindowTest)
#include "results_window_test.moc"
