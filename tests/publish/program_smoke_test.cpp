// The program itself, as a shell runs it: the commands are tested in
// process; this shows the real binary wires them up.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
  int status = -1;
  QString out;
  QString err;
};

Run RunProgram(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(QUORVEL_PUBLISH), arguments);
  Run run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The help with each synopsis on one line again: a continuation line is
// indented further than the summaries are.
QString Unwrapped(QString text) {
  return text.replace(QRegularExpression(QStringLiteral("\\n {7,}")), QStringLiteral(" "));
}

}  // namespace

class ProgramSmokeTest : public QObject {
  Q_OBJECT
 private slots:
  void helpListsEveryCommandAndTheExitRule() {
    const Run run = RunProgram({"--help"});
    QCOMPARE(run.status, 0);
    for (const char* synopsis :
         {"check [--json] FILE...", "page [-o FILE] [--no-answer] [--no-hints] [--shuffle] FILE",
          "worksheet [-o FILE] [--key] [--layout NAME] [--ask POSITIONS] [--labels STYLE] "
          "[--instruction TEXT] [--variants N] [--shuffle-problems] [--seed N] [--cards] "
          "[--section TEXT] [--points N] [--name-line] FILE",
          "qti [-o FILE] FILE", "moodle [-o FILE] FILE"})
      QVERIFY2(Unwrapped(run.out).contains(QLatin1String(synopsis)), synopsis);
    // Long synopses are broken between options to fit a terminal.
    for (const QString& line : run.out.split(QLatin1Char('\n')))
      QVERIFY2(line.size() <= 79, qPrintable(line));
    QVERIFY(run.out.contains("Exit status:\n  0  done, with nothing to report\n"));
  }

  void versionAndCommands() {
    QCOMPARE(RunProgram({"--version"}).out,
             QStringLiteral("quorvel-publish " QUORVEL_VERSION "\n"));
    QCOMPARE(RunProgram({"moodle", "--version"}).out,
             QStringLiteral("quorvel-publish " QUORVEL_VERSION "\n"));
    const Run missing = RunProgram({"worksheet", "missing.qvl"});
    QCOMPARE(missing.status, 2);
    QVERIFY2(missing.err.contains("cannot read: No such file or directory"),
             qPrintable(missing.err));
  }

  void unknownOptionOfTheWindow() {
    const Run run = RunProgram({"--fast"});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith("quorvel-publish: Unknown option 'fast'.\n"), qPrintable(run.err));
  }
};

QTEST_GUILESS_MAIN(ProgramSmokeTest)
#include "program_smoke_test.moc"
