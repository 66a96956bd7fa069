// quorvel-publish check as a script meets it, run in this process with
// files of known findings.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "command_runner.h"
#include "problem_fixture.h"

namespace {

using Run = CommandRun;

// Runs the command inside this process through RunInProcess, so the exit status and both streams
// come back as strings without starting a child process.
Run RunPublish(const QStringList& arguments) { return RunInProcess(arguments); }

// Good is the clean problem: good.qvl holds only it and is expected to exit 0 with no finding.
ProblemLines Good() { return SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}); }
// As problem 2 of broken.qvl, CutLetters is expected to give both a [rebuild] error and a [few]
// warning, so one problem can yield two findings.
ProblemLines CutLetters() { return SplitProblem("I am a boy", "I/am/a/boy|", {1}); }
// Expected to give only an [unshuffled] warning, so warned.qvl exits 0 even though it has a
// finding.
ProblemLines Unshuffled() {
  return SplitProblem("You are a girl.", "You / are / a / girl / .|", {3, 3});
}

}  // namespace

class CheckCommandTest : public QObject {
  Q_OBJECT
 private slots:
  // Writes the three shared sets once, before any slot runs. Every later case reads them by path.
  // The version set here is what --version prints.
  void initTestCase() {
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QVERIFY(dir_.isValid());
    Write("good.qvl", FileBytes(SetLines({Good()})));
    Write("warned.qvl", FileBytes(SetLines({Good(), Unshuffled()})));
    Write("broken.qvl", FileBytes(SetLines({Good(), CutLetters(), Unshuffled()})));
  }

  // From these rows, 0 means no error (warnings alone still give 0), 1 means some file has an
  // error, and 2 means a file could not be read or the command line is wrong. A 2 outranks a 1
  // from another file.
  void exitStatus_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // clang-format off
    QTest::newRow("no finding") << QStringList{"check", Path("good.qvl")} << 0;
    QTest::newRow("warnings only") << QStringList{"check", Path("warned.qvl")} << 0;
    QTest::newRow("an error") << QStringList{"check", Path("good.qvl"), Path("broken.qvl")} << 1;
    QTest::newRow("an error, as JSON") << QStringList{"check", "--json", Path("broken.qvl")} << 1;
    // missing.qvl is never written, so reading it fails, and its status 2 wins over the error in
    // broken.qvl.
    QTest::newRow("a file missing") << QStringList{"check", Path("broken.qvl"), Path("missing.qvl")} << 2;
    // A folder counts as an unreadable file, not as a set of files to check.
    QTest::newRow("a folder") << QStringList{"check", dir_.path()} << 2;
    QTest::newRow("no file") << QStringList{"check"} << 2;
    QTest::newRow("unknown option") << QStringList{"check", "--fast", Path("good.qvl")} << 2;
    QTest::newRow("help") << QStringList{"check", "--help"} << 0;
    QTest::newRow("version") << QStringList{"check", "--version"} << 0;
    // clang-format on
  }
  void exitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const Run run = RunPublish(arguments);
    // On failure, both streams are printed so that the reason for the wrong status can be seen.
    QVERIFY2(run.status == status, qPrintable(run.out + run.err));
  }

  // takeLast removes the summary line first, so the count of 3 covers exactly the findings, in
  // file and problem order.
  void findingLinesThenSummary() {
    const Run run = RunPublish({"check", Path("broken.qvl")});
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.takeLast(), QStringLiteral("1 file, 3 problems: 1 error, 2 warnings, 0 notes"));
    const QString file = Path("broken.qvl");
    QCOMPARE(lines.size(), 3);
    // Only the prefix is compared, because the rebuild message goes on past the colon.
    QVERIFY(lines[0].startsWith(
        file + ":2: error: [rebuild] No order of the choices rebuilds the English sentence: "));
    QCOMPARE(lines[1], file + ":2: warning: [few] Only 1 choice (ordering needs two or more)");
    QCOMPARE(lines[2], file +
                           ":3: warning: [unshuffled] "
                           "The choices are stored in the answer order (not shuffled)");
    // Findings go to standard output, and standard error stays empty while every file is readable.
    QCOMPARE(run.err, QString());
  }

  void fileFindingsUseProblemZero() {
    // A 0x80 byte is put before the title and a stray line is appended after the set. Neither
    // belongs to a problem, so both are reported under problem 0.
    std::vector<std::string> lines = SetLines({Good()}, "\x80title");
    lines.emplace_back("stray");
    Write("stray.qvl", FileBytes(lines));
    const Run run = RunPublish({"check", Path("stray.qvl")});
    // The [lines] error alone makes the status 1; the [bytes] note does not count as an error.
    QCOMPARE(run.status, 1);
    const QStringList out = run.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(out[0].startsWith(Path("stray.qvl") + ":0: error: [lines] 13 lines are not"));
    QVERIFY(out[1].startsWith(Path("stray.qvl") + ":0: note: [bytes] Byte 1 of the title, 0x80"));
  }

  void jsonHoldsTheSameFindings() {
    const QStringList files{Path("broken.qvl"), Path("missing.qvl"), Path("warned.qvl")};
    const Run text = RunPublish(QStringList{"check"} + files);
    // The same three files are run twice, once as text and once as JSON. The two runs must list
    // the same findings in the same order.
    const Run json = RunPublish(QStringList{"check", "--json"} + files);
    QCOMPARE(json.status, 2);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonArray results = document.object()["files"].toArray();
    QCOMPARE(results.size(), 3);
    // The same findings, the terminal's in the language of the run and
    // --json's in the Japanese scripts have always read.
    QStringList rebuilt;
    QStringList messages;
    for (const QJsonValue& value : results) {
      const QJsonObject result = value.toObject();
      // An unreadable file carries an "error" entry with the system's reason instead of a list of
      // findings.
      if (result.contains("error")) {
        QCOMPARE(result["file"].toString(), Path("missing.qvl"));
        QCOMPARE(result["error"].toString(), QStringLiteral("No such file or directory"));
        continue;
      }
      for (const QJsonValue& f : result["findings"].toArray()) {
        const QJsonObject finding = f.toObject();
        // Rebuilds the text prefix "FILE:PROBLEM: SEVERITY: [RULE]" from each JSON finding.
        rebuilt.append(QStringLiteral("%1:%2: %3: [%4]")
                           .arg(result["file"].toString())
                           .arg(finding["problem"].toInt())
                           .arg(finding["severity"].toString(), finding["rule"].toString()));
        messages.append(finding["message"].toString());
      }
    }
    QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    lines.removeLast();
    // removeLast drops the summary line. Truncating after the first "] " keeps each line up to and
    // including the closing bracket, which matches the rebuilt prefix.
    for (QString& line : lines) line.truncate(line.indexOf(QStringLiteral("] ")) + 1);
    QCOMPARE(rebuilt, lines);
    // value(0) returns an empty string when there are no messages, so this check fails instead of
    // reading out of range.
    QVERIFY2(
        messages.value(0).startsWith(QStringLiteral("選択肢をどの順に並べても英文になりません。")),
        qPrintable(messages.value(0)));
    const QJsonObject summary = document.object()["summary"].toObject();
    // "problems" counts problems in the readable sets, not findings: 3 in broken.qvl plus 2 in
    // warned.qvl make 5. The warnings are 2 plus 1, making 3.
    QCOMPARE(summary["files"].toInt(), 3);
    QCOMPARE(summary["unreadable"].toInt(), 1);
    QCOMPARE(summary["problems"].toInt(), 5);
    QCOMPARE(summary["errors"].toInt(), 1);
    QCOMPARE(summary["warnings"].toInt(), 3);
  }

  // The reason for the missing file goes to standard error with the command's prefix. good.qvl is
  // still checked, and the summary counts both files but only good.qvl's one problem.
  void unreadableFileSaysWhy() {
    const Run run = RunPublish({"check", Path("missing.qvl"), Path("good.qvl")});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, "quorvel-publish check: " + Path("missing.qvl") +
                          ": cannot read: No such file or directory\n");
    // The other files are still checked.
    QVERIFY(run.out.startsWith(
        "2 files, 1 problem: 0 errors, 0 warnings, 0 notes; 1 file could not be read"));
  }

  void oddBytesGiveNotesNotACrash() {
    // A fixed seed makes the 20000 bytes the same on every run. 1 + random() % 255 gives values
    // from 1 to 255, so no zero byte appears.
    std::mt19937 random(11);
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i) bytes.append(static_cast<char>(1 + random() % 255));
    Write("odd.dat", bytes);
    const Run run = RunPublish({"check", Path("odd.dat")});
    // The file is readable whatever its content, so the status must never be 2.
    QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.err));
    QVERIFY(run.out.contains(": note: [bytes] "));
    // With the summary line removed, every output line must have the documented form and name one
    // of the listed rules.
    const QRegularExpression form(
        QStringLiteral("^.+:\\d+: (error|warning|note): "
                       "\\[(lines|rebuild|blank-choice|ambiguous|unshuffled|few|gap|empty|blank|"
                       "duplicate|bytes)\\] .+$"));
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    lines.removeLast();
    for (const QString& line : lines) QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
  }

  void helpAndVersion() {
    const Run check = RunPublish({"check", "--help"});
    QVERIFY(check.out.startsWith("Usage: quorvel-publish check [--json] FILE..."));
    QVERIFY(check.out.contains("FILE:PROBLEM: SEVERITY: [RULE] message"));
    QCOMPARE(RunPublish({"check", "--version"}).out,
             QStringLiteral("quorvel-publish " QUORVEL_VERSION "\n"));
  }

 private:
  // All fixture files live in the temporary folder, which is removed together with the test
  // object.
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  // A failing QVERIFY returns only from this helper. The test is marked failed, but the caller
  // goes on.
  void Write(const char* name, const QByteArray& bytes) {
    QFile file(Path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // One folder serves the whole class, so files written by one slot stay visible to the later
  // ones.
  QTemporaryDir dir_;
};

// QTEST_GUILESS_MAIN gives a QCoreApplication; these cases produce only text.
QTEST_GUILESS_MAIN(CheckCommandTest)
#include "check_command_test.moc"
