// The program itself, as a shell runs it: the commands are tested in
// process; this shows the real binary wires them up.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The outcome of one run of the binary. The status stays -1 when the run timed out or crashed, so
// a test comparing it with 0 or 2 fails.
struct Run {
  int status = -1;
  QString out;
  QString err;
};

// The program's own texts in English, whatever the caller's locale.
QProcessEnvironment EnglishEnvironment() {
  // Starts from the caller's environment so that paths and display settings still reach the
  // program.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // LC_ALL overrides LANG and every LC_ category. LANGUAGE is removed as well, because it is read
  // apart from them.
  environment.remove(QStringLiteral("LANGUAGE"));
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  return environment;
}

Run RunProgram(const QStringList& arguments,
               const QProcessEnvironment& environment = EnglishEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  // The program's path comes from the QUORVEL_PUBLISH preprocessor macro.
  process.start(QStringLiteral(QUORVEL_PUBLISH), arguments);
  Run run;
  // Waits up to 60 seconds. On a hang, the process is killed and waited for, and the Run keeps
  // status -1 with empty output.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  // After a crash the exit code means nothing, so the run counts as -1.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The help with each synopsis on one line again: a continuation line is
// indented further than the summaries are.
QString Unwrapped(QString text) {
  // Seven or more spaces after a newline mark a continuation line. For example, "FILE\n
  // [--x]" becomes "FILE [--x]", so a broken synopsis matches the one-line strings below.
  return text.replace(QRegularExpression(QStringLiteral("\\n {7,}")), QStringLiteral(" "));
}

}  // namespace

class ProgramSmokeTest : public QObject {
  Q_OBJECT
 private slots:
  void helpListsEveryCommandAndTheExitRule() {
    const Run run = RunProgram({"--help"});
    QCOMPARE(run.status, 0);
    // Each synopsis has to appear whole once unwrapped. If one is missing, the failure message
    // names it.
    for (const char* synopsis :
         {"check [--json] FILE...",
          "page [-o FILE] [--no-answer] [--no-hints] [--shuffle] [--problems LIST] FILE",
          "worksheet [-o FILE] [--key] [--layout NAME] [--ask POSITIONS] [--labels STYLE] "
          "[--instruction TEXT] [--variants N] [--shuffle-problems] [--seed N] [--cards] "
          "[--section TEXT] [--points N] [--name-line] [--problems LIST] FILE",
          "qti [-o FILE] [--problems LIST] FILE", "moodle [-o FILE] [--problems LIST] FILE",
          "table [-o FILE] [--problems LIST] FILE"})
      QVERIFY2(Unwrapped(run.out).contains(QLatin1String(synopsis)), synopsis);
    // Long synopses are broken between options to fit a terminal.
    for (const QString& line : run.out.split(QLatin1Char('\n')))
      QVERIFY2(line.size() <= 79, qPrintable(line));
    // The help has to document exit status 0. The tests below expect 2 when the program refuses a
    // run.
    QVERIFY(run.out.contains("Exit status:\n  0  done, with nothing to report\n"));
  }

  void versionAndCommands() {
    QCOMPARE(RunProgram({"--version"}).out,
             QStringLiteral("quorvel-publish " QUORVEL_VERSION "\n"));
    // --version gives the same line when it follows a command.
    QCOMPARE(RunProgram({"moodle", "--version"}).out,
             QStringLiteral("quorvel-publish " QUORVEL_VERSION "\n"));
    const Run missing = RunProgram({"worksheet", "missing.qvl"});
    // A set that cannot be read gives status 2, with the system's error text on standard error.
    QCOMPARE(missing.status, 2);
    QVERIFY2(missing.err.contains("cannot read: No such file or directory"),
             qPrintable(missing.err));
  }

  // The help's Japanese column names are UTF-8 whatever the locale says.
  void importHelpShowsJapaneseInEveryLocale_data() {
    QTest::addColumn<QString>("locale");
    for (const char* locale : {"C.UTF-8", "C", "ja_JP.UTF-8"}) QTest::newRow(locale) << locale;
  }
  void importHelpShowsJapaneseInEveryLocale() {
    QFETCH(QString, locale);
    QProcessEnvironment environment = EnglishEnvironment();
    environment.remove(QStringLiteral("LANGUAGE"));
    // LANG and LC_ALL both take the row's locale, replacing C.UTF-8. Under "C" the names still
    // have to come out as UTF-8.
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    const Run run = RunProgram({"import", "--help"}, environment);
    QCOMPARE(run.status, 0);
    for (const char* name : {"和文", "英文", "区切り", "文頭", "文末", "不要語"})
      QVERIFY2(run.out.contains(QString::fromUtf8(name)), qPrintable(run.out));
  }

  // A shell without XDG_RUNTIME_DIR (cron, ssh) gets no warning from Qt
  // about it, and nothing else on standard error for a clean set.
  void worksheetWithoutRuntimeDirIsQuiet() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString set = dir.filePath(QStringLiteral("set.qvl"));
    QFile file(set);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A title and the eleven lines of one problem, with CR LF after each line.
    file.write("Title\r\nJ\r\nI am a boy.\r\na boy\r\nam\r\n\r\n\r\n\r\n\r\n\r\n.\r\nI\r\n");
    file.close();
    QProcessEnvironment environment = EnglishEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // QT_QPA_PLATFORM is removed as well, so the program chooses its platform itself as it would
    // from a shell.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Run run = RunProgram({"worksheet", set}, environment);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    // With no -o, the PDF is written beside the set under the same base name.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("set.pdf"))));
  }

  void windowWithoutDisplayDoesNothing() {
    QProcessEnvironment environment = EnglishEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(name));
    // With no arguments the program opens its window. With no display variables set, it has to
    // exit with status 2 and say why.
    const Run run = RunProgram({}, environment);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("no display"), qPrintable(run.err));
  }

  void unknownOptionOfTheWindow() {
    const Run run = RunProgram({"--fast"});
    QCOMPARE(run.status, 2);
    // An option given with no command is reported for the window, prefixed by the program name,
    // and gives status 2.
    QVERIFY2(run.err.startsWith("quorvel-publish: Unknown option 'fast'.\n"), qPrintable(run.err));
  }
};

// The test only starts child processes, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(ProgramSmokeTest)
#include "program_smoke_test.moc"
