/*
 * Tests the import of CSV and tab-separated tables into problems. Each table is read by
 * CsvTable::Read, with an optional forced encoding, and then handed to ImportTable with options
 * and a seeded ProgramRandom. The results checked are the problems made, findings keyed by table
 * row and rule, the title, the header, refusal and the count of rows left out. A problem is
 * reduced to a text shape with its choices sorted, so the seeded shuffle never affects a
 * comparison. Property cases cover random markings, shuffle fairness, the ASCII and full-width
 * paths agreeing, and stored text outliving the import.
 */
#include "publish/import/table_import.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "choices/random_source.h"
#include "platform/cp932.h"
#include "publish/check/answer_order.h"
#include "publish/check/set_check.h"
#include "publish/import/csv_table.h"
#include "publish/set/problem_set.h"

namespace {

// Stored lines hold code page 932 bytes, so every comparison decodes them first.
QString Text(std::string_view bytes) { return cp932::Decode(bytes); }

// A problem as the cases state it: Japanese | English | start | end | the
// choices in sorted order (the shuffle decides the stored one).
QString Shape(const ImportedProblem& problem) {
  // Empty choice slots are skipped, so the shape lists only the choices a problem has.
  QStringList choices;
  for (std::int32_t k = 0; k < ChoiceCount; ++k) {
    const std::string_view choice = problem.Line(static_cast<std::size_t>(SlotChoice1 + k));
    if (!choice.empty()) choices.append(Text(choice));
  }
  // The stored order comes from the shuffle; sorting makes the shape the same for every seed.
  choices.sort();
  // Joined with " | ", so an empty start or end shows as two blanks between bars, as in "I |  |
  // .".
  return QStringList{Text(problem.Line(SlotJapanese)), Text(problem.Line(SlotEnglish)),
                     Text(problem.Line(SlotSentenceStart)), Text(problem.Line(SlotSentenceEnd)),
                     choices.join(QLatin1Char(','))}
      .join(QLatin1String(" | "));
}

// Each finding becomes "row:rule", with the row as the table numbers it, so the first data row
// under a header is 2.
QStringList FindingsOf(const TableImport& imported) {
  QStringList findings;
  for (const Finding& finding : imported.findings)
    findings.append(QStringLiteral("%1:%2")
                        .arg(finding.problem)
                        .arg(QString::fromLatin1(finding.rule.data(),
                                                 static_cast<qsizetype>(finding.rule.size()))));
  return findings;
}

// The seed defaults to 7, so each shuffle repeats from run to run. No forced encoding lets Read
// detect it from the bytes.
TableImport Import(const QByteArray& bytes, ImportOptions options = {},
                   std::optional<TableEncoding> forced = std::nullopt, std::uint32_t seed = 7) {
  ProgramRandom random;
  random.Seed(seed);
  const CsvTable table = CsvTable::Read(bytes.toStdString(), forced);
  return ImportTable(table, options, random);
}

// Encodes text as code page 932 bytes, to build Shift_JIS tables.
QByteArray Sjis(const QString& text) { return QByteArray::fromStdString(cp932::FromUnicode(text)); }

const QString kBoy = QStringLiteral("私は少年です。 | I am a boy. | I | . | a,am,boy");

}  // namespace

class TableImportTest : public QObject {
  Q_OBJECT
 private slots:
  // Each table against the problems it makes and the findings (row:rule).
  void rows_data() {
    // noStart feeds ImportOptions::noStart. problems lists the expected shapes in row order, and
    // findings the expected "row:rule" strings.
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("noStart");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("findings");
    // With this header row, the one data row that row() adds is row 2 in every finding.
    const QByteArray head = QStringLiteral("和文,英文\r\n").toUtf8();
    const auto row = [&](const QString& english) {
      return head + QStringLiteral("私は少年です。,%1\r\n").arg(english).toUtf8();
    };
    // clang-format off
    QTest::newRow("marked, with |") << row(QStringLiteral("I / am / a / boy / .|")) << false
        << QStringList{kBoy} << QStringList{};
    // With no "|", the text after the last " / " is still taken as the end.
    QTest::newRow("marked, no |") << row(QStringLiteral("I / am / a / boy / .")) << false
        << QStringList{kBoy} << QStringList{};
    // Without "|", the punctuation fused to the last phrase is split off as the end, so the shape
    // matches kBoy.
    QTest::newRow("marked, end on the last phrase") << row(QStringLiteral("I / am / a / boy.")) << false
        << QStringList{kBoy} << QStringList{};
    // With "|", the whole last phrase becomes the end ("a boy."), leaving only "am" as a choice.
    QTest::newRow("marked, phrase as end before |") << row(QStringLiteral("I / am / a boy.|")) << false
        << QStringList{QStringLiteral("私は少年です。 | I am a boy. | I | a boy. | am")} << QStringList{};
    // An empty end before "|" gives an English sentence with no closing punctuation.
    QTest::newRow("marked, empty end before |") << row(QStringLiteral("I / am / a boy / |")) << false
        << QStringList{QStringLiteral("私は少年です。 | I am a boy | I |  | a boy,am")} << QStringList{};
    // An unmarked sentence is split at blanks: the first word is the start and the closing
    // punctuation is the end.
    QTest::newRow("unmarked .") << row(QStringLiteral("I am a boy.")) << false
        << QStringList{kBoy} << QStringList{};
    QTest::newRow("unmarked ?") << row(QStringLiteral("Are you a student?")) << false
        << QStringList{QStringLiteral("私は少年です。 | Are you a student? | Are | ? | a,student,you")}
        << QStringList{};
    // A run of punctuation marks stays together as one end.
    QTest::newRow("unmarked !?") << row(QStringLiteral("What a day!?")) << false
        << QStringList{QStringLiteral("私は少年です。 | What a day!? | What | !? | a,day")}
        << QStringList{};
    // Without closing punctuation, the end is empty and the last word becomes a choice.
    QTest::newRow("no punctuation") << row(QStringLiteral("I like dogs")) << false
        << QStringList{QStringLiteral("私は少年です。 | I like dogs | I |  | dogs,like")}
        << QStringList{};
    // Full-width blanks split words like ASCII ones, and the English keeps them as written.
    QTest::newRow("full-width blanks and ？") << row(QStringLiteral("Are　you　a　student？")) << false
        << QStringList{QStringLiteral("私は少年です。 | Are　you　a　student？ | Are | ？ | a,student,you")}
        << QStringList{};
    // With noStart there is no start, and the first word goes among the choices in lower case
    // ("tom").
    QTest::newRow("--no-start") << row(QStringLiteral("Tom is tall.")) << true
        << QStringList{QStringLiteral("私は少年です。 | Tom is tall. |  | . | is,tall,tom")}
        << QStringList{};
    // Under noStart the marked start phrase joins the choices, and "I" keeps its capital.
    QTest::newRow("--no-start keeps I") << row(QStringLiteral("I / am / a boy / .|")) << true
        << QStringList{QStringLiteral("私は少年です。 | I am a boy. |  | . | I,a boy,am")}
        << QStringList{};
    // Headers may come in any order. Start and end cells name several-word phrases, and the
    // choices are the words between them.
    QTest::newRow("start and end columns")
        << QStringLiteral("英文,文頭,文末,和文\nWhere do you live now?,Where do,now?,どこ\n").toUtf8() << false
        << QStringList{QStringLiteral("どこ | Where do you live now? | Where do | now? | live,you")}
        << QStringList{};
    // A start cell that is not a whole-word beginning of the sentence gives a marking finding and
    // no problem.
    QTest::newRow("start not at the beginning")
        << QStringLiteral("英文,文頭,和文\nWhere do you live?,Wh,どこ\n").toUtf8() << false
        << QStringList{} << QStringList{QStringLiteral("2:marking")};
    // An extra word joins the choices, and the instruction with the count is appended to the
    // Japanese.
    QTest::newRow("extra word")
        << QStringLiteral("和文,英文,不要語\nどこに住んでいますか。,Where do you live?,does\n").toUtf8() << false
        << QStringList{QStringLiteral("どこに住んでいますか。（1語不要） | Where do you live? | Where | ? | do,does,live,you")}
        << QStringList{};
    // When the Japanese already carries the instruction, here with a full-width digit, it is not
    // added again.
    QTest::newRow("extra word, instruction there")
        << QStringLiteral("和文,英文,不要語\n住んでいますか（１語不要）,Where do you live?,does\n").toUtf8() << false
        << QStringList{QStringLiteral("住んでいますか（１語不要） | Where do you live? | Where | ? | do,does,live,you")}
        << QStringList{};
    // Doubled quotes inside a quoted cell become one quote, and the comma in "Yes, I" stays inside
    // the start phrase.
    QTest::newRow("quotes and commas in quoted cells")
        << (head + QStringLiteral("\"はい, そうです\",\"Yes, I / said \"\"hi\"\" / to her / .|\"\r\n").toUtf8()) << false
        << QStringList{QStringLiteral("はい, そうです | Yes, I said \"hi\" to her. | Yes, I | . | said \"hi\",to her")}
        << QStringList{};
    // Line breaks in quoted cells, CR LF or LF, become one blank each. Each of the two cells gives
    // its own line-break finding, and the problem is still made.
    QTest::newRow("a line break in a cell")
        << (head + QStringLiteral("\"私は\r\n少年です。\",\"I am\na boy.\"\r\n").toUtf8()) << false
        << QStringList{QStringLiteral("私は 少年です。 | I am a boy. | I | . | a,am,boy")}
        << QStringList{QStringLiteral("2:line-break"), QStringLiteral("2:line-break")};
    // The byte-order mark is dropped. With no header row the first row is data, in the
    // Japanese-then-English column order.
    QTest::newRow("byte-order mark, no header, LF")
        << QStringLiteral("\uFEFF私は少年です。,I am a boy.\n").toUtf8() << false
        << QStringList{kBoy} << QStringList{};
    QTest::newRow("Shift_JIS, CR LF") << Sjis(QStringLiteral("和文,英文\r\n私は少年です。,I am a boy.\r\n"))
        << false << QStringList{kBoy} << QStringList{};
    // Tab-separated text makes commas ordinary characters, so "am," is a choice; sorted, its comma
    // gives "a,am,,boy".
    QTest::newRow("pasted from a spreadsheet (tabs)")
        << QStringLiteral("私は少年です。\tI am a boy.\n私は少年です。\tI am, a boy.\n").toUtf8() << false
        << QStringList{kBoy, QStringLiteral("私は少年です。 | I am, a boy. | I | . | a,am,,boy")}
        << QStringList{};
    QTest::newRow("English header names")
        << QStringLiteral("Japanese,English\n私は少年です。,I am a boy.\n").toUtf8() << false
        << QStringList{kBoy} << QStringList{};
    // Start "a" leaves eight choices, b to i, one more than a problem can hold.
    QTest::newRow("more than seven choices")
        << row(QStringLiteral("a / b / c / d / e / f / g / h / i / .|")) << false << QStringList{}
        << QStringList{QStringLiteral("2:choices")};
    // Seven choices plus the extra word also make eight, which is refused in the same way.
    QTest::newRow("seven choices and an extra")
        << QStringLiteral("和文,英文,不要語\nx,a / b / c / d / e / f / g / h / .|,z\n").toUtf8() << false
        << QStringList{} << QStringList{QStringLiteral("2:choices")};
    // A character with no code page 932 form leaves the row out with a cp932 finding.
    QTest::newRow("outside code page 932")
        << row(QStringLiteral("I 한 you.")) << false << QStringList{} << QStringList{QStringLiteral("2:cp932")};
    // Nothing but the row's end may follow "|"; text after it is a marking finding.
    QTest::newRow("text after |") << row(QStringLiteral("I / am / .| a boy")) << false << QStringList{}
        << QStringList{QStringLiteral("2:marking")};
    // Only a slash with blanks around it marks phrases; "and/or" stays one word of an unmarked
    // sentence.
    QTest::newRow("and/or is a word, not a mark") << row(QStringLiteral("I like rock and/or pop.")) << false
        << QStringList{QStringLiteral("私は少年です。 | I like rock and/or pop. | I | . | and/or,like,pop,rock")}
        << QStringList{};
    // Inside a marked sentence, slashes without blanks stay part of their phrase.
    QTest::newRow("9/10 and km/h inside phrases")
        << row(QStringLiteral("I / got 9/10 / at 60 km/h / .|")) << false
        << QStringList{QStringLiteral("私は少年です。 | I got 9/10 at 60 km/h. | I | . | at 60 km/h,got 9/10")}
        << QStringList{};
    // With no blank-framed slash the sentence is unmarked, and "Yes/no/maybe" is one word, here
    // the start.
    QTest::newRow("slashes without blanks mark nothing") << row(QStringLiteral("Yes/no/maybe it is.")) << false
        << QStringList{QStringLiteral("私は少年です。 | Yes/no/maybe it is. | Yes/no/maybe | . | is,it")}
        << QStringList{};
    // Full-width blanks around a slash also mark a phrase boundary and are trimmed from the
    // phrases.
    QTest::newRow("full-width blanks around a mark") << row(QStringLiteral("I　/　am　/　a boy　/　.|")) << false
        << QStringList{QStringLiteral("私は少年です。 | I am a boy. | I | . | a boy,am")}
        << QStringList{};
    // 求 is 0x8B 0x81 in code page 932: with "@" (0x40) after it, its second
    // byte and the "@" look like a full-width blank, and are none.
    QTest::newRow("no mark after a second byte 0x81") << row(QStringLiteral("I / like 求@/ cats / .|")) << false
        << QStringList{QStringLiteral("私は少年です。 | I like 求@/ cats. | I | . | like 求@/ cats")}
        << QStringList{};
    // The explicit length of 19 keeps the embedded NUL, which a plain C string would cut off.
    QTest::newRow("a NUL byte in a cell")
        << (head + QByteArray("\xe7\xa7\x81\0x,I am a boy.\r\n", 19)) << false
        << QStringList{} << QStringList{QStringLiteral("2:nul")};
    // The same check after Shift_JIS detection, using a length of 16 to keep the NUL.
    QTest::newRow("a NUL byte in a Shift_JIS cell")
        << (Sjis(QStringLiteral("和文,英文\r\n")) + QByteArray("x,I am\0 a boy.\r\n", 16)) << false
        << QStringList{} << QStringList{QStringLiteral("2:nul")};
    // An apostrophe put before a leading formula character is taken off when the table is read.
    QTest::newRow("apostrophe before a formula character taken off")
        << row(QStringLiteral("'=x / is / y / .|")) << false
        << QStringList{QStringLiteral("私は少年です。 | =x is y. | =x | . | is,y")}
        << QStringList{};
    // An apostrophe before an ordinary letter is text and stays.
    QTest::newRow("apostrophe before a word stays") << row(QStringLiteral("'Tis / the / season / .|")) << false
        << QStringList{QStringLiteral("私は少年です。 | 'Tis the season. | 'Tis | . | season,the")}
        << QStringList{};
    // The lower-case column applies row by row: ○ moves "This" into the choices in lower case,
    // while an empty cell keeps the start.
    QTest::newRow("lower-case start marked row by row")
        << QStringLiteral("和文,英文,文頭小文字\nx,This / is / a pen / .|,○\ny,This / is / a pen / .|,\n").toUtf8() << false
        << QStringList{QStringLiteral("x | This is a pen. |  | . | a pen,is,this"),
                       QStringLiteral("y | This is a pen. | This | . | a pen,is")}
        << QStringList{};
    // × and いいえ keep the start even under noStart; only the empty cell follows noStart.
    QTest::newRow("a no in the column overrides --no-start")
        << QStringLiteral("和文,英文,文頭小文字\nx,Tom is tall.,×\ny,Tom is tall.,いいえ\nz,Tom is tall.,\n").toUtf8() << true
        << QStringList{QStringLiteral("x | Tom is tall. | Tom | . | is,tall"),
                       QStringLiteral("y | Tom is tall. | Tom | . | is,tall"),
                       QStringLiteral("z | Tom is tall. |  | . | is,tall,tom")}
        << QStringList{};
    // Extra words separated by " / " are each added, and the instruction counts two.
    QTest::newRow("two extra words")
        << QStringLiteral("和文,英文,不要語\nどこ,Where do you live?,does / did\n").toUtf8() << false
        << QStringList{QStringLiteral("どこ（2語不要） | Where do you live? | Where | ? | did,do,does,live,you")}
        << QStringList{};
    // The title row is row 1 and the header row 2, so the row with empty English is reported as
    // row 3.
    QTest::newRow("a title row: rows counted as the sheet numbers them")
        << QStringLiteral("題名,第1課\n和文,英文\nx,\ny,I am a boy.\n").toUtf8() << false
        << QStringList{QStringLiteral("y | I am a boy. | I | . | a,am,boy")}
        << QStringList{QStringLiteral("3:english")};
    // A blank line and a row of empty cells are passed over without findings but still counted, so
    // the empty English is row 4.
    QTest::newRow("empty English; empty rows passed over")
        << (head + QStringLiteral("\r\n,\r\n私は少年です。,\r\n私は少年です。,I am a boy.\r\n").toUtf8()) << false
        << QStringList{kBoy} << QStringList{QStringLiteral("4:english")};
    // clang-format on
  }
  // Every case here must import without refusal; refusal is tested on its own below.
  void rows() {
    QFETCH(QByteArray, table);
    QFETCH(bool, noStart);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, findings);
    ImportOptions options;
    options.noStart = noStart;
    const TableImport imported = Import(table, options);
    QStringList shapes;
    for (const ImportedProblem& problem : imported.problems) shapes.append(Shape(problem));
    QCOMPARE(shapes, problems);
    QCOMPARE(FindingsOf(imported), findings);
    QVERIFY(!imported.refused);
  }

  // The bad row is 3 (header 1, first data row 2). It is left out and counted, while the earlier
  // row is still made.
  void errorNamesRowColumnAndCodePoint() {
    const TableImport imported =
        Import(QStringLiteral("和文,英文\nx,I am a boy.\n私は少年です。,I ♪ 🎵.\n").toUtf8());
    QCOMPARE(imported.findings.size(), 1U);
    QCOMPARE(imported.findings[0].problem, 3);
    QVERIFY2(imported.findings[0].message.contains(QStringLiteral("column B (英文)")),
             qPrintable(imported.findings[0].message));
    // The message names the unencodable character by its code point.
    QVERIFY2(imported.findings[0].message.contains(QStringLiteral("U+1F3B5")),
             qPrintable(imported.findings[0].message));
    QCOMPARE(imported.rowsLeftOut, 1);
    QCOMPARE(imported.problems.size(), 1U);
  }

  void titleRowGivesTheTitle_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasTitle");
    QTest::newRow("none") << QStringLiteral("和文,英文\nx,I am.\n").toUtf8() << QString() << false;
    QTest::newRow("題名") << QStringLiteral("題名,第1課 まとめ\n和文,英文\nx,I am.\n").toUtf8()
                          << QStringLiteral("第1課 まとめ") << true;
    // Blanks around the title after the comma are kept as written.
    QTest::newRow("Title, blanks kept")
        << QStringLiteral("Title, Lesson 1 \n和文,英文\nx,I am.\n").toUtf8()
        << QStringLiteral(" Lesson 1 ") << true;
    // A title row with no second cell still counts as a title row, with an empty title.
    QTest::newRow("empty") << QStringLiteral("題名\n和文,英文\nx,I am.\n").toUtf8() << QString()
                           << true;
    QTest::newRow("Shift_JIS") << Sjis(QStringLiteral("題名,第２課\n和文,英文\nｱ,I am.\n"))
                               << QStringLiteral("第２課") << true;
  }
  // Each table has one data row, and the header must be found after the title row.
  void titleRowGivesTheTitle() {
    QFETCH(QByteArray, table);
    QFETCH(QString, title);
    QFETCH(bool, hasTitle);
    const TableImport imported = Import(table);
    QCOMPARE(imported.title.has_value(), hasTitle);
    if (hasTitle) QCOMPARE(*imported.title, title);
    QCOMPARE(imported.problems.size(), 1U);
    QVERIFY(imported.header);
  }

  // Excel's "Unicode テキスト" and the like: UTF-16 with a byte-order mark.
  void utf16TablesAreRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("和文\t英文\r\n私は少年です。\tI am a boy.\r\n");
    QByteArray little("\xFF\xFE"), big("\xFE\xFF");
    // Each QChar is one UTF-16 unit, written low byte first for little-endian and high byte first
    // for big-endian.
    for (const QChar c : text) {
      const char16_t u = c.unicode();
      little.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
      big.append(static_cast<char>(u >> 8)).append(static_cast<char>(u & 0xFF));
    }
    QTest::newRow("little-endian") << little;
    QTest::newRow("big-endian") << big;
  }
  // The loop runs once with detection and once with code page 932 forced.
  void utf16TablesAreRead() {
    QFETCH(QByteArray, bytes);
    // Even when Shift_JIS is forced, the byte-order mark says what the text is.
    for (const std::optional<TableEncoding> forced :
         {std::optional<TableEncoding>{}, std::optional<TableEncoding>{TableEncoding::Cp932}}) {
      const TableImport imported = Import(bytes, {}, forced);
      QCOMPARE(FindingsOf(imported), QStringList{});
      QCOMPARE(imported.problems.size(), 1U);
      QCOMPARE(Shape(imported.problems[0]), kBoy);
    }
  }

  void utf16LoneSurrogateIsNamed() {
    // "I am " then a high surrogate with no low one.
    QByteArray bytes("\xFF\xFE");
    // The loop leaves out the terminating NUL. Each ASCII byte followed by a zero byte is one
    // little-endian UTF-16 unit.
    for (const char c : QByteArray("x\tI am ")) bytes.append(c).append('\0');
    bytes.append("\x3D\xD8", 2).append(".\0", 2);
    const TableImport imported = Import(bytes);
    // With no header row the bad row is row 1. A lone surrogate reports under the same cp932 rule
    // as an unencodable character.
    QCOMPARE(FindingsOf(imported), QStringList{QStringLiteral("1:cp932")});
    QVERIFY(imported.problems.empty());
  }

  // A header row without an English column refuses the whole table.
  void headerWithoutEnglishIsRefused() {
    const TableImport imported = Import(QStringLiteral("和文,文頭\nx,y\n").toUtf8());
    QVERIFY(imported.refused);
    QCOMPARE(FindingsOf(imported), QStringList{QStringLiteral("1:header")});
  }

  void forcedEncodingWins() {
    // "ｱ" in Shift_JIS is one byte that is no UTF-8; forced UTF-8 it is an error.
    const QByteArray bytes = Sjis(QStringLiteral("ｱｲ,I am a boy.\n"));
    // Left to detection, bytes that are not valid UTF-8 are read as code page 932.
    QCOMPARE(CsvTable::Read(bytes.toStdString()).Encoding(), TableEncoding::Cp932);
    const TableImport asUtf8 = Import(bytes, {}, TableEncoding::Utf8);
    QCOMPARE(FindingsOf(asUtf8), QStringList{QStringLiteral("1:cp932")});
    // Valid UTF-8 read as Shift_JIS keeps its bytes: what the teacher forced.
    const TableImport asSjis =
        Import(QStringLiteral("x,I am a boy.\n").toUtf8(), {}, TableEncoding::Cp932);
    // Forced code page 932 still yields a problem from these plain ASCII bytes.
    QCOMPARE(asSjis.problems.size(), 1U);
  }

  // Tables written by earlier versions head the choices 選択枝1 to 選択枝7.
  void keepOrderTakesTheCellsAsTheyAre_data() {
    QTest::addColumn<QString>("heading");
    QTest::newRow("選択肢") << QStringLiteral("選択肢");
    QTest::newRow("選択枝, earlier tables") << QStringLiteral("選択枝");
  }
  void keepOrderTakesTheCellsAsTheyAre() {
    QFETCH(QString, heading);
    // This is the table's export layout: number, marking and start/end columns, then seven choice
    // columns.
    QByteArray table = QStringLiteral("番号,和文,英文,区切り,文頭,文末").toUtf8();
    for (int k = 1; k <= 7; ++k) table += QStringLiteral(",%1%2").arg(heading).arg(k).toUtf8();
    // The English cell keeps its outer and doubled blanks, and the second choice cell is empty.
    table += "\r\n1,x, I am  a boy. ,,I,.,boy,,a,am,,,\r\n";
    ImportOptions options;
    options.keepOrder = true;
    const TableImport imported = Import(table, options);
    QCOMPARE(imported.problems.size(), 1U);
    const ImportedProblem& problem = imported.problems[0];
    // With keepOrder, cells are stored unchanged: blanks are not trimmed and the choices are not
    // shuffled.
    QCOMPARE(AnsiString(problem.Line(SlotEnglish)), AnsiString(" I am  a boy. "));
    QCOMPARE(AnsiString(problem.Line(SlotChoice1)), AnsiString("boy"));
    // An empty choice cell stays empty in its own slot rather than letting later choices move up.
    QCOMPARE(AnsiString(problem.Line(SlotChoice1 + 1)), AnsiString());
    QCOMPARE(AnsiString(problem.Line(SlotChoice1 + 3)), AnsiString("am"));
    // Under keepOrder, a header with only Japanese and English gives a header finding.
    QCOMPARE(FindingsOf(Import(QByteArray("和文,英文\nx,y\n"), options)),
             QStringList{QStringLiteral("1:header")});
  }

  // Problems share blocks of text: many rows fill several blocks, a row left
  // out between them leaves the others whole, and a problem copied out of
  // the import keeps its lines after the import is gone.
  void problemsKeepTheirTextPastTheImport() {
    QByteArray table = QStringLiteral("和文,英文,文頭,文末").toUtf8();
    for (int k = 1; k <= 7; ++k) table += QStringLiteral(",選択肢%1").arg(k).toUtf8();
    table += "\n";
    // The cells follow the kSlots order: Japanese, English, start, end, then seven choices, two of
    // them empty.
    const auto cells = [](int r) {
      const QString n = QString::number(r);
      return QStringList{QStringLiteral("第%1問の和文です。").arg(n),
                         QStringLiteral("Row %1 has a long English sentence in it.").arg(n),
                         QStringLiteral("Row"),
                         QStringLiteral("."),
                         n,
                         QStringLiteral("has a long"),
                         QString(),
                         QStringLiteral("English sentence %1").arg(n),
                         QStringLiteral("in it"),
                         QString(),
                         QStringLiteral("ｱ%1").arg(n)};
    };
    constexpr int kRows = 6000;
    // Row index 3001 is given Hangul, so it is left out between rows that are kept.
    constexpr int kLeftOut = 3001;
    for (int r = 0; r < kRows; ++r)
      table += (r == kLeftOut ? QStringLiteral("한,x,,,,,,,,,") : cells(r).join(QLatin1Char(',')))
                   .toUtf8() +
               "\n";
    ImportOptions options;
    options.keepOrder = true;
    std::vector<ImportedProblem> kept;
    {
      const TableImport imported = Import(table, options);
      QCOMPARE(imported.rowsLeftOut, 1);
      kept = imported.problems;
    }
    // 6000 rows minus the one left out.
    QCOMPARE(kept.size(), static_cast<std::size_t>(kRows - 1));
    constexpr std::array<std::int32_t, 11> kSlots{
        SlotJapanese,    SlotEnglish,     SlotSentenceStart, SlotSentenceEnd,
        SlotChoice1,     SlotChoice1 + 1, SlotChoice1 + 2,   SlotChoice1 + 3,
        SlotChoice1 + 4, SlotChoice1 + 5, SlotChoice1 + 6};
    for (const ImportedProblem& problem : kept) {
      // The table numbers its header row 1, so index r sits in row r + 2.
      const int r = problem.row - 2;
      QVERIFY(r != kLeftOut);
      const QStringList expected = cells(r);
      for (std::size_t k = 0; k < kSlots.size(); ++k)
        QCOMPARE(Text(problem.Line(static_cast<std::size_t>(kSlots[k]))),
                 expected[static_cast<qsizetype>(k)]);
    }
  }

  // A line break or a character beyond ASCII is found wherever it stands in
  // a cell of any length: cells are looked at in blocks and words.
  void lineBreaksAndOtherCharactersFoundAnywhere() {
    QByteArray table = QStringLiteral("和文,英文,文頭,文末").toUtf8();
    for (int k = 1; k <= 7; ++k) table += QStringLiteral(",選択肢%1").arg(k).toUtf8();
    table += "\n";
    QStringList expected;
    // 1 + 2 + … + 40 = 820 rows, covering every position in every length up to 40.
    for (int size = 1; size <= 40; ++size) {
      for (int at = 0; at < size; ++at) {
        QString broken(size, QLatin1Char('a'));
        QString wide = broken;
        broken[at] = QLatin1Char('\n');
        // A full-width character at the same position in the first choice tests the search for
        // non-ASCII characters.
        wide[at] = QChar(0xFF41);  // ａ
        table += QStringLiteral("x,\"%1\",,,%2,,,,,,\n").arg(broken, wide).toUtf8();
        // Expected: the English with its line break read as a blank, next to the choice exactly as
        // written.
        expected.append(QString(broken).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                        QLatin1Char('|') + wide);
      }
    }
    ImportOptions options;
    options.keepOrder = true;
    const TableImport imported = Import(table, options);
    QStringList got;
    for (const ImportedProblem& problem : imported.problems)
      got.append(Text(problem.Line(SlotEnglish)) + QLatin1Char('|') +
                 Text(problem.Line(SlotChoice1)));
    QCOMPARE(got, expected);
    // One finding per row, from its line break.
    QCOMPARE(imported.findings.size(), static_cast<std::size_t>(expected.size()));
  }

  // ASCII markings are cut without looking for double-byte characters:
  // random markings give the same problems and findings as when full-width
  // blanks around every cell send them the other way.
  void asciiMarkingsCutAsAnyOther() {
    std::mt19937 generator(23);
    // Blanks and slashes appear twice, so they are drawn twice as often as other symbols.
    const std::vector<QString> alphabet{"a", "b", "I", " ", " ", "/",
                                        "/", "|", ".", "?", "!", "\t"};
    // Six of the eleven entries are empty, so most rows have no start or end cell.
    const std::vector<QString> ends{"", "", "", "", "", "", "a", "b a", ".", "?", "a."};
    const auto pick = [&](const std::vector<QString>& from) {
      return from[generator() % from.size()];
    };
    QStringList texts, starts, finals;
    for (int r = 0; r < 3000; ++r) {
      QString text;
      // Texts are 0 to 13 symbols long, so empty and unparseable texts occur too.
      const std::size_t size = generator() % 14;
      for (std::size_t k = 0; k < size; ++k) text += pick(alphabet);
      texts.append(text);
      starts.append(pick(ends));
      finals.append(pick(ends));
    }
    const auto tableOf = [&](const QString& around, bool marked) {
      // marked puts the text under the marking column, otherwise under English.
      QByteArray table =
          marked ? QByteArray("和文,区切り,文頭,文末\n") : QByteArray("和文,英文,文頭,文末\n");
      for (qsizetype r = 0; r < texts.size(); ++r) {
        QStringList cells{QStringLiteral("x")};
        for (const QString& cell : {texts[r], starts[r], finals[r]})
          cells.append(QLatin1Char('"') + around + cell + around + QLatin1Char('"'));
        table += cells.join(QLatin1Char(',')).toUtf8() + "\n";
      }
      return table;
    };
    // A result is the row number and every decoded line of each problem, then each finding with
    // its full message, so any difference shows.
    const auto linesOf = [](const TableImport& imported) {
      QStringList lines;
      for (const ImportedProblem& problem : imported.problems) {
        QStringList one{QString::number(problem.row)};
        for (std::size_t k = 0; k < RecordLines; ++k) one.append(Text(problem.Line(k)));
        lines.append(one.join(QLatin1Char('|')));
      }
      for (const Finding& finding : imported.findings)
        lines.append(QStringLiteral("%1 %2").arg(finding.problem).arg(finding.message));
      return lines;
    };
    for (const bool marked : {true, false}) {
      for (const bool noStart : {false, true}) {
        ImportOptions options;
        options.noStart = noStart;
        const TableImport ascii = Import(tableOf({}, marked), options);
        // U+3000 is the full-width blank. Padding every cell with it must change no problem and no
        // finding.
        const TableImport wide = Import(tableOf(QStringLiteral("\u3000"), marked), options);
        // Over 400 problems ensures that the two results are compared on real problems, not only
        // on findings.
        QVERIFY2(ascii.problems.size() > 400, qPrintable(QString::number(ascii.problems.size())));
        QCOMPARE(linesOf(ascii), linesOf(wide));
      }
    }
  }

  // The shuffle draws every order alike and never gives back the given one
  // while two texts differ.
  void shuffleIsUniformAndNeverTheGivenOrder() {
    ProgramRandom random;
    random.Seed(1);
    // The map counts how often each result order appears.
    std::map<std::vector<AnsiString>, int> seen;
    const std::vector<AnsiString> given{"a", "b", "c"};
    for (int i = 0; i < 5000; ++i) {
      std::vector<AnsiString> choices = given;
      ShuffleChoices(choices, random);
      ++seen[choices];
    }
    // Three different texts have 3! = 6 orders; leaving out the given one leaves 5.
    QCOMPARE(seen.size(), 5U);
    QVERIFY(!seen.contains(given));
    // 5000 draws over 5 orders expect 1000 each, and each count must fall within 850 to 1150.
    for (const auto& [order, count] : seen) QVERIFY2(count > 850 && count < 1150, order[0].c_str());
    std::vector<AnsiString> same{"x", "x"};
    // Two equal texts cannot leave the given order, so they come back as they were.
    ShuffleChoices(same, random);
    QCOMPARE(same, (std::vector<AnsiString>{"x", "x"}));
  }

  // Random sentences marked into 2 to 7 phrases: the check of the imported
  // problem finds the marking's order, one order unless two phrases are
  // equal, and never finds the choices stored in an answer order.
  void markedSentencesRebuildTheirMarking() {
    std::mt19937 generator(19);
    const std::vector<std::string> vocabulary{
        "I",    "you",  "we",   "go",    "went",   "to",  "school", "by",    "train", "every",
        "day",  "with", "my",   "old",   "friend", "in",  "the",    "park",  "after", "lunch",
        "read", "a",    "book", "about", "cats",   "and", "dogs",   "often", "at",    "home"};
    int ambiguous = 0;
    for (int round = 0; round < 400; ++round) {
      std::vector<std::string> words = vocabulary;
      std::shuffle(words.begin(), words.end(), generator);
      // 2 to 7 choices plus the start make at most 8 phrases of at most 3 words, which fits in the
      // 30 words.
      const int choices = 2 + static_cast<int>(generator() % 6);
      std::vector<std::string> phrases;  // the start, then the choices in answer order
      std::size_t next = 0;
      for (int p = 0; p <= choices; ++p) {
        std::string phrase;
        const int length = 1 + static_cast<int>(generator() % 3);
        for (int w = 0; w < length; ++w) phrase += (w ? " " : "") + words[next++];
        phrases.push_back(phrase);
      }
      const bool repeat = generator() % 4 == 0;
      // Copies the first choice over a later one, so exactly that pair is equal.
      if (repeat) phrases[2 + generator() % static_cast<unsigned>(choices - 1)] = phrases[1];
      std::string marking;
      for (const std::string& phrase : phrases) marking += phrase + " / ";
      // The empty ending leaves the marking ending in " / " with no end and no "|".
      const char* ends[] = {".|", ".", "?|", ""};
      marking += ends[generator() % 4];
      // The table has no header row, and each round shuffles with its own seed.
      const TableImport imported =
          Import(QByteArray("x,") + QByteArray::fromStdString(marking) + "\n", {}, std::nullopt,
                 static_cast<std::uint32_t>(round));
      QCOMPARE(imported.problems.size(), 1U);
      // The lines start with a title line, then the imported problems, and are read back as a set,
      // as a saved set is.
      TStringList lines;
      lines.Add("title");
      AppendProblems(lines, imported.problems);
      const ProblemSet set = ProblemSetFromLines(std::move(lines));
      const SetCheck check = CheckSet(set);
      const CheckedProblem& checked = check.problems[0];
      // The set is smaller than the choice list exactly when two choices are equal.
      const bool equal =
          std::set<std::string>(phrases.begin() + 1, phrases.end()).size() != phrases.size() - 1;
      QVERIFY2(equal == checked.answer.Ambiguous(), marking.c_str());
      QVERIFY2(!checked.answer.None(), marking.c_str());
      if (!equal) QCOMPARE(checked.answer.orders.size(), 1U);
      ambiguous += equal ? 1 : 0;
      bool markingFound = false;
      for (const ChoiceOrder& order : checked.answer.orders) {
        // Rebuilds the sentence from the start and the choices in each answer order; one order
        // must give back the marking's phrases.
        std::vector<std::string> texts{std::string(set.problems[0].sentenceStart())};
        for (const std::int32_t slot : order)
          texts.emplace_back(set.problems[0].choice(static_cast<std::size_t>(slot)));
        markingFound = markingFound || texts == phrases;
      }
      QVERIFY2(markingFound, marking.c_str());
      // The shuffle must never leave the answer order stored, and the import must raise no error.
      for (const Finding& finding : check.FindingsOf(0))
        QVERIFY2(finding.rule != rule::Unshuffled && finding.severity != Severity::Error,
                 marking.c_str());
    }
    QVERIFY(ambiguous > 20);
  }

  // One-extra-word rows, every seed: the stored order never reads as the
  // answer, not even with the extra word passed over.
  void extraWordNeverLeavesTheAnswerOrder() {
    const QStringList markings{QStringLiteral("I / like / dogs / .|"),
                               QStringLiteral("We / go / to school / by bus / .|"),
                               QStringLiteral("She / is / tall / .|")};
    for (const QString& marking : markings) {
      for (std::uint32_t seed = 0; seed < 60; ++seed) {
        const TableImport imported =
            Import(QStringLiteral("和文,英文,不要語\nx,%1,the\n").arg(marking).toUtf8(), {},
                   std::nullopt, seed);
        QCOMPARE(imported.problems.size(), 1U);
        TStringList lines;
        lines.Add("title");
        AppendProblems(lines, imported.problems);
        const ProblemSet set = ProblemSetFromLines(std::move(lines));
        const SetCheck check = CheckSet(set);
        // The check must find exactly one answer order, and the stored order must not read as the
        // answer.
        QVERIFY2(check.problems[0].answer.Unique(), qPrintable(marking));
        for (const Finding& finding : check.FindingsOf(0))
          QVERIFY2(finding.rule != rule::Unshuffled,
                   qPrintable(QStringLiteral("%1, seed %2").arg(marking).arg(seed)));
      }
    }
  }

  // Choices that every order puts right stay as given, with a warning.
  void everyOrderRightKeepsItsOrderAndWarns() {
    const TableImport imported =
        Import(QStringLiteral("和文,英文\nx,Go / go / go / .|\n").toUtf8());
    QCOMPARE(imported.problems.size(), 1U);
    // The only finding is an unshuffled warning on row 2; the problem is still made.
    QCOMPARE(FindingsOf(imported), QStringList{QStringLiteral("2:unshuffled")});
    QCOMPARE(imported.findings[0].severity, Severity::Warning);
    // The choices stay as given, in lower case behind the capitalised start.
    QCOMPARE(Text(imported.problems[0].Line(SlotChoice1)), QStringLiteral("go"));
    QCOMPARE(Text(imported.problems[0].Line(SlotChoice1 + 1)), QStringLiteral("go"));
  }
};

QTEST_GUILESS_MAIN(TableImportTest)
#include "table_import_test.moc"
