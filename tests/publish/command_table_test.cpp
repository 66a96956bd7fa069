// Every command of quorvel-publish run in this process from one table:
// arguments -> exit status, what standard error says, which files exist
// afterwards. Paths in the table are relative to a fresh folder of sets.

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "command_runner.h"
#include "problem_fixture.h"

namespace {

ProblemLines Good() { return SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}); }
ProblemLines CutLetters() { return SplitProblem("I am a boy", "I/am/a/boy|", {1}); }
ProblemLines Unshuffled() {
  return SplitProblem("You are a girl.", "You / are / a / girl / .|", {3, 3});
}
// As problem 3 of giveaway.qvl, OneChoice is expected to raise the [few] warning, and moodle
// leaves it out.
ProblemLines OneChoice() {
  ProblemLines lines;
  lines.english = "Hello.";
  lines.choices[0] = "Hello";
  lines.sentenceEnd = ".";
  return lines;
}
// As problem 3 of mixed.qvl, Blank is expected to raise the [blank] warning and be left out of
// every output.
ProblemLines Blank() {
  ProblemLines lines;
  lines.japanese.clear();
  return lines;
}

// A name long enough that QSaveFile's own temporary name beside it would
// not fit in a folder entry.
QString LongName() { return QString(246, QLatin1Char('n')) + QStringLiteral(".html"); }

}  // namespace

// Runs every command of the table in one fixture folder. init rebuilds that folder before each
// row, so no output from one row can satisfy or spoil another.
class CommandTableTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QVERIFY(dir_.isValid());
  }

  // init runs before every row of every slot. QDir::System also lists the FIFO and the dangling
  // link. remove fails on a folder, so removeRecursively clears it instead.
  void init() {
    // Every case starts from the same folder.
    QDir folder(dir_.path());
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
      if (!folder.remove(name)) QDir(folder.filePath(name)).removeRecursively();
    }
    Write("good.qvl", FileBytes(SetLines({Good(), Good()})));
    Write("mixed.qvl", FileBytes(SetLines({Good(), CutLetters(), Blank(), Good()})));
    Write("broken.qvl", FileBytes(SetLines({CutLetters()})));
    Write("giveaway.qvl", FileBytes(SetLines({Good(), Unshuffled(), OneChoice()})));
    // These names start with a dash, so the "after --" rows can show they are read as files and
    // not as options.
    Write("-dash.qvl", FileBytes(SetLines({Good()})));
    Write("-dash.csv", "和文,英文\r\n彼は学生です。,He is a student.\r\n");
    // A results file of -dash.qvl: its set is named by the SHA-256 of the set's bytes.
    const QByteArray dashSet = FileBytes(SetLines({Good()}));
    Write("-dash.json", "{\"format\":\"quorvel-results\",\"version\":1,\"set\":{\"sha256\":\"" +
                            QCryptographicHash::hash(dashSet, QCryptographicHash::Sha256).toHex() +
                            "\"},\"learner\":{\"class\":\"1\",\"number\":\"2\",\"name\":\"x\"}}");
    Write("rows.csv",
          "和文,英文\r\n彼は学生です。,He is a student.\r\n私は本が好きです。,I like books.\r\n");
    Write("bad.csv", "和文,英文\r\n多すぎる,a / b / c / d / e / f / g / h / i / j.\r\n");
    // Removing the last four lines leaves an incomplete set, which gives the file-level [lines]
    // error under problem 0.
    std::vector<std::string> truncated = SetLines({Good(), Good()});
    truncated.resize(truncated.size() - 4);
    Write("truncated.qvl", FileBytes(truncated));
    Write("old.html", "old");
    // Holds "old" so that the long-name row can prove the file was replaced.
    Write(LongName().toUtf8().constData(), "old");
    std::vector<std::string> escape = SetLines({Good(), Good()});
    // Replaces the third line with an English sentence that ends in a terminal escape sequence;
    // the [rebuild] error for problem 1 then quotes it.
    escape[2] = "I am a boy.\x1b[2J";
    Write("escape.qvl", FileBytes(escape));
    // These are targets an output must refuse: two links to old.html, a dangling link, a FIFO and
    // a folder. commands() checks after every row that they are left as they were.
    QVERIFY(QFile::link(Path("old.html"), Path("link.html")));
    QVERIFY(QFile::link(Path("old.html"), Path("link.csv")));
    QVERIFY(QFile::link(Path("nowhere.html"), Path("dangling.html")));
    QVERIFY(::mkfifo(QFile::encodeName(Path("pipe.html")).constData(), 0600) == 0);
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.html")));
  }

  void commands_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // A regular expression that must match somewhere in standard error; "^$" demands that it be
    // empty.
    QTest::addColumn<QString>("err");          // a pattern standard error matches
    QTest::addColumn<QStringList>("written");  // files that exist afterwards
    QTest::addColumn<QStringList>("absent");   // files that do not

    const QStringList none;
    // clang-format off
    // Usage, the same for every command.
    for (const Command& command : Commands()) {
      const QString name = QLatin1String(command.name);
      // import reads a TABLE and needs -o; results a SET and its results and
      // needs -o; every other command reads a FILE.
      const bool table = QLatin1String(command.positional) == QLatin1String("TABLE");
      const bool results = name == QLatin1String("results");
      const QString what = table ? QStringLiteral("TABLE") : results ? QStringLiteral("SET FILE") : QStringLiteral("FILE");
      const QString made = results ? QStringLiteral("made.csv") : QStringLiteral("made.qvl");
      const QStringList output = table || results ? QStringList{"-o", made} : QStringList{};
      const QString dash = table ? QStringLiteral("-dash.csv") : QStringLiteral("-dash.qvl");
      QStringList after{dash};
      if (results) after << QStringLiteral("-dash.json");
      const QString missing = table ? QStringLiteral("missing.csv") : QStringLiteral("missing.qvl");
      QStringList missingArgs{missing};
      // The "./" keeps a name that starts with a dash from being read as an option, since this row
      // uses no "--".
      if (results) missingArgs << QStringLiteral("./-dash.json");
      QTest::addRow("%s --help", command.name) << QStringList{name, "--help"} << 0 << "^$" << none << none;
      QTest::addRow("%s --version", command.name) << QStringList{name, "--version"} << 0 << "^$" << none << none;
      // Both the message and the hint to --help are matched exactly, from the start to the end of
      // standard error.
      QTest::addRow("%s without %s", command.name, qPrintable(what)) << QStringList{name} << 2
          << "^quorvel-publish " + name + ": no " + what + " given\nTry 'quorvel-publish " + name + " --help'.\n$" << none << none;
      QTest::addRow("%s unknown option", command.name) << QStringList{name, "--fast", "good.qvl"} << 2
          << "^quorvel-publish " + name + ": Unknown option 'fast'.\n" << none << none;
      // After "--", a name starting with a dash is taken as a file. The command must then succeed
      // and write nothing to standard error.
      QTest::addRow("%s a %s after --", command.name, qPrintable(what)) << QStringList{name} + output + QStringList{"--"} + after << 0 << "^$" << none << none;
      // The pattern is not anchored, so only the reason must appear. The output named by -o must
      // not be created when the input is unreadable.
      QTest::addRow("%s missing %s", command.name, qPrintable(what)) << QStringList{name} + output + missingArgs << 2
          << ": " + missing + ": cannot read: No such file or directory\n" << none << QStringList{made};
    }
    // A table into a set and a set into a table.
    QTest::newRow("import") << QStringList{"import", "rows.csv", "-o", "rows.qvl", "--seed", "1"} << 0 << "^$" << QStringList{"rows.qvl"} << none;
    // import refuses to write onto an existing set, and it names that set in its error.
    QTest::newRow("import onto an existing set") << QStringList{"import", "rows.csv", "-o", "good.qvl"} << 2
        << "good.qvl" << none << none;
    // The bad row fails import as a whole, so no set is written.
    QTest::newRow("import a bad row") << QStringList{"import", "bad.csv", "-o", "bad.qvl"} << 2
        << "^bad.csv:2: error: \\[" << none << QStringList{"bad.qvl"};
    // Without -o, table writes good.csv beside the set.
    QTest::newRow("table") << QStringList{"table", "good.qvl"} << 0 << "^$" << QStringList{"good.csv"} << none;
    QTest::newRow("table .xlsx") << QStringList{"table", "good.qvl", "-o", "t.xlsx"} << 0 << "^$" << QStringList{"t.xlsx"} << none;
    QTest::newRow("table through a link") << QStringList{"table", "good.qvl", "-o", "link.csv"} << 2
        << "a symbolic link" << none << none;
    QTest::newRow("check: errors") << QStringList{"check", "good.qvl", "mixed.qvl"} << 1 << "^$" << none << none;
    QTest::newRow("check --json: errors") << QStringList{"check", "--json", "mixed.qvl"} << 1 << "^$" << none << none;
    QTest::newRow("check: warnings only") << QStringList{"check", "giveaway.qvl"} << 0 << "^$" << none << none;

    // Each output: written beside the set by default, or where -o says.
    QTest::newRow("page, default name") << QStringList{"page", "good.qvl"} << 0 << "^$" << QStringList{"good.html"} << none;
    QTest::newRow("page -o") << QStringList{"page", "good.qvl", "-o", "out.html"} << 0 << "^$" << QStringList{"out.html"} << QStringList{"good.html"};
    QTest::newRow("page --output=") << QStringList{"page", "--output=out.html", "good.qvl"} << 0 << "^$" << QStringList{"out.html"} << none;
    QTest::newRow("worksheet --key") << QStringList{"worksheet", "good.qvl", "--key"} << 0 << "^$" << QStringList{"good.pdf"} << none;
    QTest::newRow("worksheet, test layout, versions") << QStringList{"worksheet", "good.qvl", "--layout", "test", "--variants", "2", "--seed", "1"} << 0 << "^$" << QStringList{"good.pdf"} << none;
    // Position 7 is beyond every answer, so a warning is printed and then the worksheet is refused
    // with status 2 and no PDF.
    QTest::newRow("worksheet, a position no answer reaches") << QStringList{"worksheet", "good.qvl", "--ask", "7"} << 2
        << "^good.qvl:1: warning: \\[ask\\] .*place 7 cannot be asked[\\s\\S]*\nquorvel-publish worksheet: .*good.pdf not written\n$" << none << QStringList{"good.pdf"};
    QTest::newRow("worksheet, marks unknown") << QStringList{"worksheet", "good.qvl", "--labels", "i"} << 2
        << "^quorvel-publish worksheet: unknown labels i \\(1, a, A, ア or ①\\)\nTry " << none << QStringList{"good.pdf"};
    QTest::newRow("qti") << QStringList{"qti", "good.qvl"} << 0 << "^$" << QStringList{"good.zip"} << none;
    QTest::newRow("moodle") << QStringList{"moodle", "good.qvl", "-o", "m.xml"} << 0 << "^$" << QStringList{"m.xml"} << none;

    // Problems left out: named with the reason, the output still written;
    // the worksheet, numbering what it prints from (1), says so.
    for (const char* output : {"page", "worksheet", "qti", "moodle"}) {
      // In mixed.qvl, problems 2 and 3 are left out. The worksheet prints problem 4 as (2) and
      // says so in a note; the other outputs keep their numbers and print no such line.
      const QString renumbered = qstrcmp(output, "worksheet") == 0
          ? QStringLiteral("mixed.qvl:4: note: \\[renumbered\\] Problem 4 is printed as \\(2\\)\n") : QString();
      QTest::addRow("%s leaves out", output) << QStringList{output, "mixed.qvl", "-o", "out"} << 1
          << "^mixed.qvl:2: error: \\[rebuild\\] .+ \\(not written\\)\nmixed.qvl:3: warning: \\[blank\\] Every field of the problem is empty \\(not written\\)\n" + renumbered + "$"
          << QStringList{"out"} << none;
      // A file-level [lines] error still lets the output be written, but the status becomes 1.
      QTest::addRow("%s truncated", output) << QStringList{output, "truncated.qvl", "-o", "out"} << 1
          << "^truncated.qvl:0: error: \\[lines\\] .+ \\(not written\\)\n$" << QStringList{"out"} << none;
      // broken.qvl's only problem is left out, leaving nothing to publish. That gives status 2 and
      // no output file.
      QTest::addRow("%s nothing to publish", output) << QStringList{output, "broken.qvl", "-o", "out"} << 2
          << "broken.qvl: no problem to publish; out not written\n$" << none << QStringList{"out"};
    }
    // Warnings do not stop the page being written. (.+\n)* allows any lines between the
    // [unshuffled] and [few] warnings.
    QTest::newRow("page gives answers away") << QStringList{"page", "giveaway.qvl"} << 0
        << "^giveaway.qvl:2: warning: \\[unshuffled\\] .+\n(.+\n)*giveaway.qvl:3: warning: \\[few\\] Only 1 choice" << QStringList{"giveaway.html"} << none;
    // Shuffled on the page, a problem stored in the answer order gives nothing away.
    QTest::newRow("page --shuffle") << QStringList{"page", "giveaway.qvl", "--shuffle", "--no-answer", "--no-hints"} << 0
        << "^giveaway.qvl:3: warning: \\[few\\] Only 1 choice" << QStringList{"giveaway.html"} << none;
    // --no-hints belongs to page, so worksheet rejects it as an unknown option.
    QTest::newRow("page options are the page's") << QStringList{"worksheet", "good.qvl", "--no-hints"} << 2
        << "^quorvel-publish worksheet: Unknown option 'no-hints'.\n" << none << QStringList{"good.pdf"};
    // moodle leaves out the one-choice problem, which makes the status 1, but giveaway.xml is
    // still written.
    QTest::newRow("moodle wants two choices") << QStringList{"moodle", "giveaway.qvl"} << 1
        << "giveaway.qvl:3: warning: \\[few\\] .+Moodle.+ \\(not written\\)\n$" << QStringList{"giveaway.xml"} << none;

    // Wrong command lines.
    QTest::newRow("two -o") << QStringList{"qti", "good.qvl", "-o", "a.zip", "-o", "b.zip"} << 2
        << "^quorvel-publish qti: -o given more than once\n" << none << QStringList{"a.zip", "b.zip"};
    QTest::newRow("two FILEs") << QStringList{"page", "good.qvl", "mixed.qvl"} << 2
        << "^quorvel-publish page: one FILE at a time\n" << none << QStringList{"good.html"};
    QTest::newRow("-o without a name") << QStringList{"page", "good.qvl", "-o"} << 2
        << "^quorvel-publish page: Missing value after '-o'.\n" << none << QStringList{"good.html"};

    // Targets an output never replaces.
    QTest::newRow("onto the set") << QStringList{"page", "good.qvl", "-o", "good.qvl"} << 2
        << "the output good.qvl is the problem file itself; not written\n$" << none << none;
    QTest::newRow("through a link") << QStringList{"page", "good.qvl", "-o", "link.html"} << 2
        << "^quorvel-publish page: cannot create the file link.html \\(a symbolic link; .+\\); not written\n$" << none << none;
    // The refusal must not create nowhere.html through the dangling link.
    QTest::newRow("through a dangling link") << QStringList{"moodle", "good.qvl", "-o", "dangling.html"} << 2
        << "a symbolic link" << none << QStringList{"nowhere.html"};
    QTest::newRow("onto a FIFO") << QStringList{"qti", "good.qvl", "-o", "pipe.html"} << 2
        << "cannot create the file pipe.html \\(a FIFO, no regular file\\)" << none << none;
    // /dev/null lies outside the folder; the row checks the device is refused by type, not by
    // place.
    QTest::newRow("onto a device") << QStringList{"page", "good.qvl", "-o", "/dev/null"} << 2
        << "\\(a device, no regular file\\)" << none << none;
    QTest::newRow("onto a folder") << QStringList{"page", "good.qvl", "-o", "folder.html"} << 2
        << "\\(Is a directory\\)" << none << none;
    QTest::newRow("into a missing folder") << QStringList{"page", "good.qvl", "-o", "no/out.html"} << 2
        << "cannot create the file no/out.html \\(No such file or directory\\)\n$" << none << none;
    // A name this long is still written and replaces the "old" content. commands() then checks
    // that no temporary file is left beside it.
    QTest::newRow("over a long name") << QStringList{"page", "good.qvl", "-o", LongName()} << 0
        << "^$" << QStringList{LongName()} << none;

    // Control characters from the file never reach the terminal.
    QTest::newRow("escapes on stderr") << QStringList{"page", "escape.qvl", "-o", "e.html"} << 1
        << "escape.qvl:1: error: \\[rebuild\\] .*\\\\x1b\\[2J" << QStringList{"e.html"} << none;
    // clang-format on
  }

  void commands() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QStringList, written);
    QFETCH(QStringList, absent);
    const QString before = QDir::currentPath();
    // Relative names in the table resolve in the fixture folder. The old directory is restored
    // right after the run, before any check can return early.
    QVERIFY(QDir::setCurrent(dir_.path()));
    const CommandRun run = RunInProcess(arguments);
    QDir::setCurrent(before);
    QVERIFY2(run.status == status, qPrintable(QString::number(run.status) + '\n' + run.err));
    const QRegularExpression pattern(err);
    QVERIFY(pattern.isValid());
    QVERIFY2(pattern.match(run.err).hasMatch(), qPrintable(run.err));
    // In every row, neither stream may contain a raw ESC character.
    QVERIFY(!run.err.contains(QChar(0x1b)) && !run.out.contains(QChar(0x1b)));
    for (const QString& name : written) {
      QVERIFY2(QFileInfo(Path(name)).isFile(), qPrintable(name));
      // An existing regular file that no longer holds "old" shows the output really was rewritten,
      // including over the long name.
      QVERIFY2(Read(name) != "old", qPrintable(name));
    }
    for (const QString& name : absent) QVERIFY2(!QFileInfo::exists(Path(name)), qPrintable(name));
    // What is never touched.
    QCOMPARE(Read("old.html"), QByteArray("old"));
    QVERIFY(QFileInfo(Path("pipe.html")).isFile() == false);
    QVERIFY(QFileInfo(Path("link.html")).isSymLink());
    QCOMPARE(QDir(dir_.path())
                 .entryList({QStringLiteral("*.part"), QStringLiteral("*.??????")},
                            QDir::AllEntries | QDir::Hidden),
             QStringList());
  }

  void helpIsMadeFromTheRow() {
    // The usage text is built from the command's row, with continuation lines aligned under the
    // first option.
    const CommandRun run = RunInProcess({"worksheet", "--help"});
    // Broken between options under the first one, to fit a terminal.
    QVERIFY(run.out.startsWith(
        "Usage: quorvel-publish worksheet [-o FILE] [--key] [--layout NAME]\n"
        "                                 [--ask POSITIONS] [--labels STYLE]\n"
        "                                 [--instruction TEXT] [--variants N]\n"
        "                                 [--shuffle-problems] [--seed N] [--cards]\n"
        "                                 [--section TEXT] [--points N] [--name-line]\n"
        "                                 [--problems LIST] FILE\n"));
    // Each option line lists the short and long forms, the argument name, and then padding before
    // the description.
    QVERIFY(run.out.contains(QRegularExpression("\n  -o, --output FILE +write to FILE")));
    QVERIFY(run.out.contains("\nExit status:\n  0  done, with nothing to report\n"));
    QCOMPARE(RunInProcess({"qti", "--version"}).out,
             QStringLiteral("quorvel-publish " QUORVEL_VERSION "\n"));
  }

  // Escaped for the terminal in text, exact in JSON.
  void jsonKeepsControlCharactersExact() {
    // The folder is left current here. commands() sets and restores the directory itself, and Path
    // always builds absolute names.
    QVERIFY(QDir::setCurrent(dir_.path()));
    const CommandRun text = RunInProcess({"check", "escape.qvl"});
    QVERIFY2(text.out.contains(QStringLiteral("\\x1b[2J")), qPrintable(text.out));
    const CommandRun json = RunInProcess({"check", "--json", "escape.qvl"});
    QVERIFY(json.out.contains(QStringLiteral("\\u001b[2J")));
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8());
    const QJsonArray findings =
        document.object()["files"].toArray()[0].toObject()["findings"].toArray();
    QVERIFY(!findings.isEmpty());
    QVERIFY(findings[0].toObject()["message"].toString().contains(QStringLiteral("\x1b[2J")));
  }

  void outputSaysWhatItWrote() {
    QVERIFY(QDir::setCurrent(dir_.path()));
    const CommandRun run = RunInProcess({"qti", "mixed.qvl", "-o", "m.zip"});
    // Of mixed.qvl's four problems, the [rebuild] problem and the blank one are left out, leaving
    // 2 written. This line goes to standard output.
    QCOMPARE(run.out, QStringLiteral("m.zip: 2 problems written, 2 left out\n"));
  }

 private:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  // An unreadable file reads as empty. commands() checks isFile first, so a missing output still
  // fails there.
  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Write(const char* name, const QByteArray& bytes) {
    QFile file(Path(QString::fromUtf8(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir dir_;
};

int main(int argc, char** argv) {
  // A QGuiApplication is built before qExec and lives through every slot, where the guiless main
  // would give only a QCoreApplication.
  QGuiApplication application(argc, argv);
  CommandTableTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "command_table_test.moc"
