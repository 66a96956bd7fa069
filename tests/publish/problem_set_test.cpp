// The companion reads a file without keeping a table of its lines: the set
// it builds must be the one built over the lines the editor's reader gives.
#include "publish/set/problem_set.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/string_list.h"
#include "problems/problem_file.h"
#include "support/file_test_support.h"

namespace {

QByteArray Bytes(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The bytes as a file in `folder`, and its path as the readers take it.
std::string SetFile(const QTemporaryDir& folder, const QByteArray& bytes) {
  const QString path = folder.filePath("set.qvl");
  filetest::WriteBytes(path, bytes);
  return QFile::encodeName(path).toStdString();
}

QByteArrayList Fields(const Problem& p) {
  QByteArrayList fields{Bytes(p.japanese()), Bytes(p.english())};
  for (std::string_view choice : p.choices()) fields.append(Bytes(choice));
  fields << Bytes(p.sentenceEnd()) << Bytes(p.sentenceStart());
  return fields;
}

}  // namespace

class ProblemSetTest : public QObject {
  Q_OBJECT

 private slots:
  void fileReadsAsItsLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray problem;
    for (int i = 0; i < 11; ++i) problem += "f" + QByteArray::number(i) + "\r\n";
    const QByteArray nul(1, '\0');
    // clang-format off
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("title only, no line end") << QByteArray("title");
    QTest::newRow("two problems") << "title\r\n" + problem + problem;
    QTest::newRow("no last line end") << QByteArray("title\r\n" + problem + problem).chopped(2);
    QTest::newRow("LF and lone CR ends") << QByteArray("t\n" + problem).replace("\r\n", "\n").replace("f3\n", "f3\r");
    QTest::newRow("empty lines at the end") << "title\r\n" + problem + "\r\n\r\n\r\n";
    QTest::newRow("stray lines") << "title\r\n" + problem + "a\r\nb\r\n";
    QTest::newRow("NUL in problem 2") << "title\r\n" + problem + "x\r\nab" + nul + "cd\r\n" + problem;
    QTest::newRow("NUL after CR LF") << "title\r\n" + problem + nul + problem;
    QTest::newRow("NUL first") << nul + "title\r\n" + problem;
    QTest::newRow("CR CR NUL") << "title\r\r" + nul;
    // clang-format on
  }
  void fileReadsAsItsLines() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const std::string path = SetFile(folder, bytes);

    const ProblemSet read = LoadProblemSet(path);
    TStringList lines;
    ReadProblemFile(lines, path);
    const ProblemSet expected = ProblemSetFromLines(std::move(lines));

    QCOMPARE(read.lineCount, expected.lineCount);
    QCOMPARE(Bytes(read.title), Bytes(expected.title));
    QCOMPARE(read.strayLines, expected.strayLines);
    QCOMPARE(read.missingLines, expected.missingLines);
    QCOMPARE(read.problems.size(), expected.problems.size());
    for (std::size_t i = 0; i < read.problems.size(); ++i) {
      QCOMPARE(read.problems[i].number, expected.problems[i].number);
      QCOMPARE(Fields(read.problems[i]), Fields(expected.problems[i]));
    }
    QCOMPARE(read.nulLine != 0, bytes.contains('\0'));
    // The set keeps its file's bytes, every one of them (the page names the
    // set by their hash): also a missing last line end, and what follows a NUL.
    QCOMPARE(QByteArray(read.text.get(), static_cast<qsizetype>(read.textSize)), bytes);
    // Lines built into a set hold the file of them, CR LF after each.
    const bool crLfLines = !bytes.contains('\0') && bytes.count('\r') == bytes.count('\n') &&
                           bytes.count("\r\n") == bytes.count('\n') &&
                           (bytes.isEmpty() || bytes.endsWith("\r\n"));
    if (crLfLines)
      QCOMPARE(QByteArray(expected.text.get(), static_cast<qsizetype>(expected.textSize)), bytes);
  }

  // A problem holds its texts as places in one buffer from its first text
  // on: a text before it is refused, not read back wrong; an empty text may
  // be anywhere.
  void problemHoldsTextsOfOneBuffer() {
    const std::string text = "japanese english c1 c2 end start";
    const std::string_view all(text);
    Problem::Fields fields{all.substr(0, 8), all.substr(9, 7), all.substr(17, 2),
                           all.substr(20, 2)};
    fields[SlotSentenceEnd] = all.substr(23, 3);
    fields[SlotSentenceStart] = all.substr(27, 5);
    fields[SlotChoice1 + 4] = std::string_view();       // no bytes at all
    fields[SlotChoice1 + 5] = std::string_view("", 0);  // empty, elsewhere
    Problem problem;
    QVERIFY(problem.Hold(fields));
    QCOMPARE(Fields(problem), (QByteArrayList{"japanese", "english", "c1", "c2", "", "", "", "", "",
                                              "end", "start"}));

    // A text before the first does not fit.
    Problem::Fields before = fields;
    before[SlotJapanese] = all.substr(4, 4);
    before[SlotEnglish] = all.substr(0, 3);
    Problem kept = problem;
    QVERIFY(!kept.Hold(before));
    QCOMPARE(Fields(kept), Fields(problem));
  }

  // The views point into the set's own bytes, so a moved set keeps them.
  void movedSetKeepsItsTexts() {
    QTemporaryDir folder;
    QByteArray bytes = "title\r\n";
    for (int i = 0; i < 11; ++i) bytes += "f" + QByteArray::number(i) + "\r\n";
    ProblemSet read = LoadProblemSet(SetFile(folder, bytes));
    const ProblemSet moved = std::move(read);
    QCOMPARE(Bytes(moved.title), QByteArray("title"));
    QCOMPARE(Bytes(moved.problems.at(0).sentenceStart()), QByteArray("f10"));
  }
};

QTEST_GUILESS_MAIN(ProblemSetTest)
#include "problem_set_test.moc"
