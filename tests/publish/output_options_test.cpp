// Each output row's command line read into its options: the values a
// teacher gives, the ones refused and why, and the positional arguments a
// row may take after the set.

#include <QCommandLineParser>
#include <QTest>

#include "command_runner.h"
#include "publish/run/output_command_line.h"
#include "publish/run/output_table.h"
#include "publish_app/cli/exit_status.h"

namespace {

// Finds the output row whose command name matches, or null when none does.
const OutputType* Row(const QString& command) {
  for (const OutputType& type : OutputTypes())
    if (command == QLatin1String(type.command)) return &type;
  return nullptr;
}

// The row's command line as the command's parser takes it.
OutputCommandLine Read(const OutputType& type, const QStringList& arguments) {
  // Each option with no value name becomes a switch, and the others take a value.
  QCommandLineParser parser;
  for (const CommandOption& option : OutputCommandOptions(type)) {
    if (option.valueName == nullptr)
      parser.addOption(QCommandLineOption(option.names, option.description));
    else
      parser.addOption(QCommandLineOption(option.names, option.description,
                                          QString::fromUtf8(option.valueName)));
  }
  // The program name is put first, because the parser treats the first item as the program. On a
  // parse error the result carries only the error text, such as "Unknown option 'key'.".
  if (!parser.parse(QStringList{QStringLiteral("quorvel-publish")} + arguments))
    return {{}, {}, {}, parser.errorText()};
  return ReadOutputCommandLine(type, parser);
}

// What differs from an output without options, one word each.
QString Differences(const OutputCommandLine& line) {
  // out and ext are always given, then one word for each option in a fixed order. The expected
  // strings must follow this order, not the command line's: "--seed 7 --variants 3" gives
  // "variants=3 seed=7".
  const OutputOptions& o = line.options;
  QStringList words{QStringLiteral("out=") + line.output, QStringLiteral("ext=") + o.extension};
  if (!o.page.showAnswer) words << QStringLiteral("no-answer");
  if (!o.page.hints) words << QStringLiteral("no-hints");
  if (o.page.shuffle) words << QStringLiteral("shuffle");
  if (o.withKey) words << QStringLiteral("key");
  const WorksheetOptions& w = o.worksheet;
  if (w.layout == WorksheetLayout::Test) words << QStringLiteral("test");
  for (int position : w.ask) words << QStringLiteral("ask%1").arg(position);
  if (w.labelsGiven) words << QStringLiteral("labels=") + ChoiceLabel(w.labels, 0);
  if (w.instruction) words << QStringLiteral("instruction=") + *w.instruction;
  if (w.variants != 1) words << QStringLiteral("variants=%1").arg(w.variants);
  if (w.shuffleProblems) words << QStringLiteral("shuffle-problems");
  // The seed is shown only when it was chosen, so "--seed 0" still shows seed=0.
  if (o.seedChosen) words << QStringLiteral("seed=%1").arg(w.seed);
  if (w.cards) words << QStringLiteral("cards");
  if (!w.section.isEmpty()) words << QStringLiteral("section=") + w.section;
  if (w.points != 0) words << QStringLiteral("points=%1").arg(w.points);
  if (w.nameLine) words << QStringLiteral("name-line");
  if (o.problemList) words << QStringLiteral("problems=") + *o.problemList;
  return words.join(QLatin1Char(' '));
}

}  // namespace

class OutputOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void readsEachRowsOptions_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("read");  // the differences, or the usage error

    // Without -o the output sits beside the set, with the row's extension.
    const QString page = QStringLiteral("out=d/set.html ext=html");
    QTest::newRow("page, plain") << "page" << QStringList{"d/set.qvl"} << page;
    QTest::newRow("page, every switch")
        << "page" << QStringList{"d/set.qvl", "--no-answer", "--no-hints", "--shuffle"}
        << page + " no-answer no-hints shuffle";
    // With -o the extension comes from the name given: x.htm gives htm.
    QTest::newRow("page, problems and -o")
        << "page" << QStringList{"d/set.qvl", "--problems", "1-3,5", "-o", "x.htm"}
        << "out=x.htm ext=htm problems=1-3,5";
    QTest::newRow("page refuses a worksheet option")
        << "page" << QStringList{"d/set.qvl", "--key"} << "Unknown option 'key'.";

    const QString sheet = QStringLiteral("out=d/set.pdf ext=pdf");
    QTest::newRow("worksheet, key and test layout")
        << "worksheet" << QStringList{"d/set.qvl", "--key", "--layout", "test", "--ask",      "2,4",
                                      "--labels",  "ア",    "--seed",   "7",    "--variants", "3"}
        << sheet + " key test ask2 ask4 labels=ア variants=3 seed=7";
    // The heading " 2 " is read back trimmed, as section=2.
    QTest::newRow("worksheet, the heading trimmed")
        << "worksheet" << QStringList{"d/set.qvl",
                                      "--section",
                                      " 2 ",
                                      "--points",
                                      "5",
                                      "--name-line",
                                      "--instruction",
                                      "並べかえなさい",
                                      "--shuffle-problems",
                                      "--seed",
                                      "0"}
        << sheet +
               " instruction=並べかえなさい shuffle-problems seed=0 section=2 points=5 name-line";
    QTest::newRow("worksheet, cards")
        << "worksheet" << QStringList{"d/set.qvl", "--cards"} << sheet + " cards";
    // Adds a worksheet row that puts the set before the given arguments and expects the given
    // error.
    const auto refused = [](const char* name, QStringList arguments, const char* error) {
      QTest::newRow(name) << "worksheet" << QStringList{"d/set.qvl"} + arguments << error;
    };
    refused("unknown layout", {"--layout", "essay"}, "unknown layout essay (drill or test)");
    refused("ask past 7", {"--ask", "2,8"},
            "--ask takes positions 1 to 7 separated by commas, as 2,4, not 2,8");
    refused("unknown labels", {"--labels", "i"}, "unknown labels i (1, a, A, ア or ①)");
    refused("one variant", {"--variants", "1"}, "--variants takes 2 to 4, not 1");
    refused("five variants", {"--variants", "5"}, "--variants takes 2 to 4, not 5");
    refused("a seed of words", {"--seed", "x"}, "--seed takes a number, not x");
    // Cards refuses --layout even when its value is drill.
    refused("cards with a layout", {"--cards", "--layout", "drill"},
            "--cards takes none of --layout, --ask, --variants, --shuffle-problems, --points");
    refused("cards with points", {"--cards", "--points", "2"},
            "--cards takes none of --layout, --ask, --variants, --shuffle-problems, --points");
    refused("a blank heading", {"--section", "  "}, "--section takes a heading, as 1");
    refused("no points", {"--points", "0"}, "--points takes 1 to 100, not 0");
    refused("too many points", {"--points", "101"}, "--points takes 1 to 100, not 101");

    // One extension: -o may name any file. Several: -o chooses among them.
    QTest::newRow("qti, any name")
        << "qti" << QStringList{"d/set.qvl", "-o", "p.ZIP.bak"} << "out=p.ZIP.bak ext=bak";
    QTest::newRow("table, CSV by default")
        << "table" << QStringList{"d/set.qvl"} << "out=d/set.csv ext=csv";
    // The extension is read in lower case, so XLSX gives xlsx.
    QTest::newRow("table, a workbook in capitals")
        << "table" << QStringList{"d/set.qvl", "-o", "t.XLSX"} << "out=t.XLSX ext=xlsx";
    QTest::newRow("table, no spreadsheet") << "table" << QStringList{"d/set.qvl", "-o", "t.ods"}
                                           << "the table must end in .csv or .xlsx";
    QTest::newRow("table, no extension") << "table" << QStringList{"d/set.qvl", "--output=t"}
                                         << "the table must end in .csv or .xlsx";
    // The tally has no file beside the set: without -o it is refused as a
    // wrong name; it takes no --problems, as it counts every problem.
    QTest::newRow("results, a workbook")
        << "results" << QStringList{"d/set.qvl", "r.json", "-o", "t.xlsx"} << "out=t.xlsx ext=xlsx";
    QTest::newRow("results without -o")
        << "results" << QStringList{"d/set.qvl", "r.json"} << "-o TALLY must end in .csv or .xlsx";
    QTest::newRow("results, no --problems")
        << "results" << QStringList{"d/set.qvl", "r.json", "-o", "t.csv", "--problems", "1"}
        << "Unknown option 'problems'.";
  }
  void readsEachRowsOptions() {
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(QString, read);
    const OutputType* type = Row(command);
    QVERIFY(type != nullptr);
    const OutputCommandLine line = Read(*type, arguments);
    // A refused row compares its error text, and an accepted row compares its differences.
    QCOMPARE(line.error ? *line.error : Differences(line), read);
  }

  // Without --seed the versions are dealt by chance, and the run says with
  // which seed; a seed given is not said again.
  void aSeedOfChanceIsNotChosen() {
    // Versions dealt by chance leave seedChosen false.
    const OutputCommandLine line =
        Read(*Row(QStringLiteral("worksheet")), {"set.qvl", "--variants", "2"});
    QVERIFY(!line.error);
    QVERIFY(!line.options.seedChosen);
  }

  // A row may take files after the set ("SET FILE..."): given nothing, the
  // command line names all it takes; given the set, it hands the rest to the
  // row's options, and the row says which files it lacks in its own words.
  void positionalArgumentsByName_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    // With nothing given, the first missing file named is the set. With the set alone given, the
    // row itself names its results FILE.
    QTest::newRow("nothing") << QStringList{} << ExitNothingDone
                             << "quorvel-publish results: no SET FILE given\n"
                                "Try 'quorvel-publish results --help'.\n";
    QTest::newRow("the set alone") << QStringList{"set.qvl"} << ExitNothingDone
                                   << "quorvel-publish results: no results FILE given\n"
                                      "Try 'quorvel-publish results --help'.\n";
    // Two files after the set are both handed on as extra files, in order.
    QTest::newRow("two files") << QStringList{"set.qvl", "a.csv", "b.csv"} << ExitClean
                               << "set.qvl|a.csv,b.csv";
  }
  void positionalArgumentsByName() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    const OutputType& results = *Row(QStringLiteral("results"));
    // Writes what the row read to the error stream as "input|extras", so the test sees the
    // hand-off.
    const auto run = [](const Invocation& invocation) {
      const OutputCommandLine line =
          ReadOutputCommandLine(*invocation.command.output, invocation.parser);
      invocation.err << line.input << '|' << line.options.extraFiles.join(QLatin1Char(','));
      return ExitClean;
    };
    const Command command{results.command,
                          results.summary,
                          OutputCommandOptions(results),
                          results.positional,
                          nullptr,
                          false,
                          run,
                          &results};
    QByteArray out;
    QByteArray err;
    int got = -1;
    {
      QTextStream outStream(&out);
      QTextStream errStream(&err);
      got = RunCommand(command, arguments, outStream, errStream);
    }
    QCOMPARE(got, status);
    QCOMPARE(QString::fromUtf8(err), said);
  }
};

QTEST_GUILESS_MAIN(OutputOptionsTest)
#include "output_options_test.moc"
