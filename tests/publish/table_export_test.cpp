// The table's CSV cells as spreadsheets read them, what one sheet of a
// workbook holds, and the table's own code page 932 decoding.

#include "publish/output/table_export.h"

#include <QBuffer>
#include <QTest>

#include "platform/cp932.h"
#include "publish/check/set_check.h"
#include "publish/common/cp932_to_utf8.h"
#include "publish/common/formula_guard.h"
#include "publish/import/csv_table.h"

namespace {

// A set of the given problems, each eleven code page 932 lines.
ProblemSet SetOf(const std::vector<std::vector<QString>>& problems) {
  TStringList lines;
  lines.Add("title");
  for (const std::vector<QString>& problem : problems)
    for (const QString& line : problem) lines.Add(cp932::FromUnicode(line));
  return ProblemSetFromLines(lines);
}

}  // namespace

using namespace Qt::StringLiterals;

class TableExportTest : public QObject {
  Q_OBJECT
 private slots:
  // Each cell as the CSV holds it, and back through the reading guard.
  void formulaLikeCellsGetAnApostrophe_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << QStringLiteral("I am a boy.") << QStringLiteral("I am a boy.");
    QTest::newRow("=") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
    QTest::newRow("+") << QStringLiteral("+81 3") << QStringLiteral("'+81 3");
    QTest::newRow("-") << QStringLiteral("-1") << QStringLiteral("'-1");
    QTest::newRow("@") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    QTest::newRow("tab") << QStringLiteral("\tx") << QStringLiteral("\"'\tx\"");
    QTest::newRow("CR") << QStringLiteral("\rx") << QStringLiteral("\"'\rx\"");
    QTest::newRow("apostrophe") << QStringLiteral("'tis") << QStringLiteral("''tis");
    QTest::newRow("apostrophe, =") << QStringLiteral("'=x") << QStringLiteral("''=x");
    QTest::newRow("= inside") << QStringLiteral("a=b") << QStringLiteral("a=b");
    QTest::newRow("quoted too") << QStringLiteral("=\"a\",b")
                                << QStringLiteral("\"'=\"\"a\"\",b\"");
    QTest::newRow("full-width =") << QStringLiteral("＝1") << QStringLiteral("＝1");
  }
  void formulaLikeCellsGetAnApostrophe() {
    QFETCH(QString, cell);
    QFETCH(QString, written);
    std::string csv = "h\r\n";
    AppendCsvCell(csv, cell.toStdString());
    QCOMPARE(QByteArray::fromStdString(csv), "h\r\n" + written.toUtf8());
    const CsvTable read = CsvTable::Read(csv + "\r\n");
    const std::string_view back = formula_guard::Unguarded(read.Cell(1, 0));
    QCOMPARE(QString::fromUtf8(back.data(), static_cast<qsizetype>(back.size())), cell);
  }

  void sheetLimits() {
    QCOMPARE(SheetRowsFailure(kSheetRows - 2), std::nullopt);
    const std::optional<QString> rows = SheetRowsFailure(kSheetRows - 1);
    QVERIFY(rows && rows->contains(QStringLiteral("1048575 problems need 1048577 rows")));

    const auto problem = [](const QString& japanese) {
      return std::vector<QString>{japanese, u"I am."_s, u"am"_s, {},     {},    {},
                                  {},       {},         {},      u"."_s, u"I"_s};
    };
    const ProblemSet fits = SetOf({problem(QString(qsizetype{kCellCharacters}, u'あ'))});
    QCOMPARE(XlsxLimitFailure(fits, CheckSet(fits)), std::nullopt);
    const ProblemSet over = SetOf({problem(QString(qsizetype{kCellCharacters}, u'あ')),
                                   problem(QString(qsizetype{kCellCharacters} + 1, u'あ'))});
    const SetCheck check = CheckSet(over);
    const std::optional<QString> cell = XlsxLimitFailure(over, check);
    QVERIFY(cell);
    QVERIFY2(cell->startsWith(QStringLiteral("row 4, column B (和文) holds 32768 characters")),
             qPrintable(*cell));
    // Only the chosen rows count, by their row in the table.
    ProblemChoice second;
    second.numbers = {2};
    const std::optional<QString> chosen = XlsxLimitFailure(over, check, second);
    QVERIFY(chosen && chosen->startsWith(QStringLiteral("row 3, column B")));
  }

  // Every code page 932 byte pair, and bytes that are no character, decode
  // as the program's own decoder and Qt make them.
  void decodesAsQtDoes() {
    std::string all;
    for (int lead = 0; lead < 256; ++lead) {
      // Runs of ASCII, which go eight bytes at a time, between them.
      all += std::string(static_cast<std::size_t>(lead % 19), 'x');
      all += static_cast<char>(lead);
      if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        all += static_cast<char>(lead);
        all += static_cast<char>(trail);
        all += 'a';
      }
    }
    all += "\x81";  // a lead byte at the very end
    std::string utf8;
    AppendCp932AsUtf8(all, utf8);
    QCOMPARE(QByteArray::fromStdString(utf8), cp932::Decode(all).toUtf8());
  }

  // The table's cells as the set holds them: blanks trimmed off the
  // marking, the extra word, a lower-case start, status and rules.
  void csvOfASet() {
    const ProblemSet set = SetOf({
        {u"私は少年です。（1語不要）"_s,
         u"I am a boy."_s,
         u" boy "_s,
         u"is"_s,
         u"am"_s,
         u"a"_s,
         {},
         {},
         {},
         u"."_s,
         u"I"_s},
        {u"これはペンです。"_s,
         u"this is a pen."_s,
         u"a pen"_s,
         u"this"_s,
         u"is"_s,
         {},
         {},
         {},
         {},
         u"."_s,
         {}},
    });
    const SetCheck check = CheckSet(set);
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(WriteTable(set, check, TableFormat::Csv, device, error));
    QVERIFY(device.data().startsWith("\xEF\xBB\xBF"));
    const QStringList rows = QString::fromUtf8(device.data().mid(3)).split(u"\r\n"_s);
    QCOMPARE(rows.value(0), u"題名,title"_s);
    QVERIFY(
        rows.value(1).startsWith(u"番号,和文,英文,区切り,文頭,文末,不要語,文頭小文字,選択肢1"_s));
    QVERIFY2(
        rows.value(2).startsWith(
            u"1,私は少年です。（1語不要）,I am a boy.,I / am / a / boy / .|,I,.,is,, boy ,is,am,a"_s),
        qPrintable(rows.value(2)));
    QVERIFY2(rows.value(3).startsWith(
                 u"2,これはペンです。,this is a pen.,this / is / a pen / .|,,.,,○,a pen,this,is"_s),
             qPrintable(rows.value(3)));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.value(4), QString());
  }
};
QTEST_GUILESS_MAIN(TableExportTest)
#include "table_export_test.moc"
