// The table's CSV cells as spreadsheets read them, and what one sheet of a
// workbook holds.

#include "publish/table_export.h"

#include <QTest>

#include "publish/csv_table.h"
#include "publish/formula_guard.h"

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
    SetTable table;
    table.header = {QStringLiteral("h")};
    table.rows = {{cell}};
    const std::string csv = CsvText(table);
    // The title row (empty here) comes before the header.
    QCOMPARE(
        QByteArray::fromStdString(csv),
        "\xEF\xBB\xBF" + QStringLiteral("題名,\r\nh\r\n").toUtf8() + written.toUtf8() + "\r\n");
    const CsvTable read = CsvTable::Read(csv);
    const std::string_view back = formula_guard::Unguarded(read.Cell(2, 0));
    QCOMPARE(QString::fromUtf8(back.data(), static_cast<qsizetype>(back.size())), cell);
  }

  void sheetLimits() {
    SetTable table;
    table.header = {QStringLiteral("番号"), QStringLiteral("和文")};
    table.rows.resize(kSheetRows - 2);
    QCOMPARE(XlsxLimitFailure(table), std::nullopt);
    table.rows.emplace_back();
    const std::optional<QString> rows = XlsxLimitFailure(table);
    QVERIFY(rows && rows->contains(QStringLiteral("1048575 problems need 1048577 rows")));

    table.rows = {{QStringLiteral("1"), QString(kCellCharacters, u'あ')}};
    QCOMPARE(XlsxLimitFailure(table), std::nullopt);
    table.rows.push_back({QStringLiteral("2"), QString(kCellCharacters + 1, u'あ')});
    const std::optional<QString> cell = XlsxLimitFailure(table);
    QVERIFY(cell);
    QVERIFY2(cell->startsWith(QStringLiteral("row 4, column B (和文) holds 32768 characters")),
             qPrintable(*cell));
  }
};

QTEST_GUILESS_MAIN(TableExportTest)
#include "table_export_test.moc"
