// One output run for both surfaces: the command line and the window's
// button report the same notices, counts and bytes for the same set, and
// the run stops where it must with nothing written.

#include "publish/run/output_run.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "command_runner.h"
#include "problem_fixture.h"
#include "publish_app/cli/terminal_text.h"
#include "publish_app/window/output_actions.h"

// Registers OutputStop so it can be a column in stopsWithNothingWritten_data.
Q_DECLARE_METATYPE(OutputStop)

namespace {

ProblemLines Good() { return SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}); }
// This problem cannot be rebuilt. Good and CutLetters make up the broken-problem sets in the tests
// below.
ProblemLines CutLetters() { return SplitProblem("I am a boy", "I/am/a/boy|", {1}); }

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds the output type whose command matches. An unknown command falls back to the first type and
// does not fail.
const OutputType& Row(const QString& command) {
  for (const OutputType& type : OutputTypes())
    if (command == QLatin1String(type.command)) return type;
  return OutputTypes().front();
}

}  // namespace

class OutputRunTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test row, so each row writes its set into the same file of the one temporary
  // directory.
  void init() { path_ = dir_.filePath(QStringLiteral("set.qvl")); }

  void bothSurfacesReportOneRun_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("written");
    // Rows marked false (the PDF, ZIP and workbook outputs) skip the byte comparison between the
    // command's and the window's files.
    QTest::addColumn<bool>("sameBytes");  // no time stamp in the file
    QTest::newRow("page") << "page"
                          << ".html" << 2 << true;
    QTest::newRow("worksheet") << "worksheet"
                               << ".pdf" << 2 << false;
    QTest::newRow("qti") << "qti"
                         << ".zip" << 2 << false;
    QTest::newRow("moodle") << "moodle"
                            << ".xml" << 2 << true;
    // The table holds the broken problem too; only the stray lines are not in it.
    QTest::newRow("table") << "table"
                           << ".csv" << 3 << true;
    // This row has the same table type as the previous one, and only the .xlsx extension of the
    // output paths sets it apart.
    QTest::newRow("workbook") << "table"
                              << ".xlsx" << 3 << false;
  }
  void bothSurfacesReportOneRun() {
    QFETCH(QString, command);
    QFETCH(QString, extension);
    QFETCH(int, written);
    QFETCH(bool, sameBytes);
    // A problem that cannot be rebuilt, and lines past the last whole problem.
    Write(FileBytes(SetLines({Good(), CutLetters(), Good()})) + "stray\r\nlines\r\n");
    const OutputType& type = Row(command);
    const QString byCommand = dir_.filePath(QStringLiteral("command") + extension);
    const QString byWindow = dir_.filePath(QStringLiteral("window") + extension);

    // The same set is run once through the command line, writing to byCommand, and once through
    // the window's action, writing to byWindow. Both results are then compared.
    const CommandRun run = RunInProcess({command, path_, QStringLiteral("-o"), byCommand});
    const OutputResult result = WriteOutputFor(path_, byWindow, type);

    QVERIFY2(result.Written(), qPrintable(result.failure));
    QCOMPARE(result.written, written);
    // Types that count left-out problems include the broken problem and the cut tail (2). The
    // others count only the tail (1).
    QCOMPARE(result.leftOut, type.countsLeftOut ? 2 : 1);
    QVERIFY(!result.notices.empty());
    QString said;
    for (const Finding& notice : result.notices) said += FindingLine(path_, notice) + u'\n';
    // The command prints each notice to stderr as FindingLine formats it, in the same order as the
    // window's result.
    QCOMPARE(run.err, said);
    const QString count = CountOf(result.written, type.unit);
    QCOMPARE(run.out, type.countsLeftOut ? QStringLiteral("%1: %2 written, %3 left out\n")
                                               .arg(byCommand, count)
                                               .arg(result.leftOut)
                                         : QStringLiteral("%1: %2\n").arg(byCommand, count));
    // The command exits with 1 even though it wrote a non-empty file.
    QCOMPARE(run.status, 1);
    QVERIFY(!Read(byCommand).isEmpty());
    if (sameBytes) QCOMPARE(Read(byCommand), Read(byWindow));
  }

  // Where a run stops, nothing is written, and the result says why.
  void stopsWithNothingWritten_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("publishable");  // the set has a problem an output takes
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("problems");
    QTest::addColumn<OutputStop>("stop");
    QTest::addColumn<QString>("failure");  // how it starts
    // The output path is the set's own file, so the run is refused and the set's bytes must stay
    // as they were.
    QTest::newRow("over the set") << "page" << true << "set.qvl"
                                  << "set.qvl"
                                  << "" << OutputStop::Refused << "the output ";
    QTest::newRow("no set") << "moodle" << true << "missing.qvl"
                            << "out.xml"
                            << "" << OutputStop::Unreadable << "No such file";
    // The set has two problems, so choosing 4 is rejected before anything is written. The failure
    // text is only required to be non-empty.
    QTest::newRow("a problem past the set") << "qti" << true << "set.qvl"
                                            << "out.zip"
                                            << "1,4" << OutputStop::BadProblemList << "";
    QTest::newRow("nothing to publish") << "page" << false << "set.qvl"
                                        << "out.html"
                                        << "" << OutputStop::NothingToPublish << "";
    // Choosing only the broken problem leaves nothing to publish, which is the same as a set with
    // no good problem.
    QTest::newRow("only the broken problem") << "worksheet" << true << "set.qvl"
                                             << "out.pdf"
                                             << "2" << OutputStop::NothingToPublish << "";
  }
  void stopsWithNothingWritten() {
    QFETCH(QString, command);
    QFETCH(bool, publishable);
    QFETCH(QString, set);
    QFETCH(QString, output);
    QFETCH(QString, problems);
    QFETCH(OutputStop, stop);
    QFETCH(QString, failure);
    Write(FileBytes(SetLines(publishable ? std::vector<ProblemLines>{Good(), CutLetters()}
                                         : std::vector<ProblemLines>{CutLetters()})));
    const QByteArray before = Read(path_);
    OutputOptions options;
    if (!problems.isEmpty()) options.problemList = problems;
    const QString target = dir_.filePath(output);
    std::size_t told = 0;
    const OutputRunResult result =
        RunOutputFile(Row(command), dir_.filePath(set), target, options,
                      [&told](const FindingList& notices) { told += notices.size() + 1; });
    QCOMPARE(result.stop, stop);
    QVERIFY2(failure.isEmpty() || result.failure.startsWith(failure), qPrintable(result.failure));
    if (stop == OutputStop::BadProblemList) QVERIFY(!result.failure.isEmpty());
    // Notices are told once the plan is made, and only then.
    QCOMPARE(told > 0, stop == OutputStop::NothingToPublish);
    QCOMPARE(Read(path_), before);
    // When the target is the set itself, the earlier byte comparison already checks it, so the
    // existence check is skipped.
    if (target != path_) QVERIFY(!QFile::exists(target));
  }

  // The table of a set whose every problem is broken is still a table.
  void aTableHoldsBrokenProblems() {
    // A set whose only problem is broken still writes a one-row table with nothing left out.
    Write(FileBytes(SetLines({CutLetters()})));
    const OutputRunResult result = RunOutputFile(Row(QStringLiteral("table")), path_,
                                                 dir_.filePath(QStringLiteral("t.csv")), {}, {});
    QVERIFY2(result.Written(), qPrintable(result.failure));
    QCOMPARE(result.written, 1);
    QCOMPARE(result.leftOut, 0);
  }

 private:
  void Write(const QByteArray& bytes) {
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  // Created once for the test object and deleted with it, so the files are shared by every row.
  QTemporaryDir dir_;
  QString path_;
};

int main(int argc, char** argv) {
  // A full QApplication is created before the tests run, unlike the GUI-less mains of the other
  // files, because the window side's WriteOutputFor is called here.
  QApplication application(argc, argv);
  OutputRunTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "output_run_test.moc"
