/*
 * Checks ShownNumber, which turns a cell value and its number-format code into the text a
 * spreadsheet displays for it. Each data row gives a value, a format code (written out, or the
 * code BuiltinNumberFormat returns for a builtin id), whether the workbook counts dates from 1904,
 * and the expected text. Shows passes every row through one call.
 */
#include "publish/import/shown_number.h"

#include <QTest>

// Each case is what Excel (Japanese locale) or LibreOffice Calc shows for
// the value in that format.
class ShownNumberTest : public QObject {
  Q_OBJECT

 private slots:
  void Shows_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("shown");
    // date1904 comes last so most rows can leave it out, but it is streamed third to match the
    // column order.
    const auto row = [](const char* name, double value, const QString& code, const char* shown,
                        bool date1904 = false) {
      QTest::newRow(name) << value << code << date1904 << QString::fromUtf8(shown);
    };
    row("general integer", 42, QStringLiteral("General"), "42");
    // The binary sum is 0.30000000000000004; General must round it rather than print every digit.
    row("general fraction", 0.1 + 0.2, QStringLiteral("General"), "0.3");
    row("general negative", -3.25, QStringLiteral("General"), "-3.25");
    // A magnitude this large makes General switch to scientific form instead of writing twenty-one
    // digits.
    row("general huge", 1e20, QStringLiteral("General"), "1E+20");
    row("text format", 7, QStringLiteral("@"), "7");
    // 2.5 gives 3, not the round-half-to-even 2.
    row("integer rounds half up", 2.5, BuiltinNumberFormat(1), "3");
    row("fixed decimals", 1234.5678, BuiltinNumberFormat(2), "1234.57");
    // 0.125 is exact in binary, so this is a true tie, and it must give 0.13.
    row("a tie rounds away from zero", 0.125, BuiltinNumberFormat(2), "0.13");
    row("thousands", 1234567, BuiltinNumberFormat(3), "1,234,567");
    row("thousands negative", -1234.5, BuiltinNumberFormat(4), "-1,234.50");
    // 0.256 × 100 = 25.6, rounded to 26 before the sign.
    row("percent", 0.256, BuiltinNumberFormat(9), "26%");
    row("scientific", 12345, BuiltinNumberFormat(11), "1.23E+04");
    row("quoted unit", 85, QStringLiteral("0\"点\""), "85点");
    row("escaped unit", 85, QStringLiteral("0\\p\\t"), "85pt");
    // The second section serves negatives and carries no minus of its own, so -2.5 shows as (2.5).
    row("negative section", -2.5, QStringLiteral("0.0;(0.0)"), "(2.5)");
    row("colour passed over", -4, QStringLiteral("0;[Red]-0"), "-4");
    // A third section serves zero alone, and here it holds only quoted text.
    row("zero section", 0, QStringLiteral("0;-0;\"なし\""), "なし");
    row("builtin date is yyyy/m/d", 46120, BuiltinNumberFormat(14), "2026/4/8");
    row("padded date", 46120, QStringLiteral("yyyy/mm/dd"), "2026/04/08");
    row("locale prefix", 46120, QStringLiteral("[$-411]yyyy/m/d"), "2026/4/8");
    row("japanese date", 46120, BuiltinNumberFormat(31), "2026年4月8日");
    row("month and day", 46120, QStringLiteral("m\"月\"d\"日\""), "4月8日");
    // The era codes are expected to come out in the Gregorian yyyy/m/d form.
    row("era shown as yyyy/m/d", 46120, QStringLiteral("[$-411]ggge\"年\"m\"月\"d\"日\""),
        "2026/4/8");
    row("month name", 46120, QStringLiteral("d-mmm-yy"), "8-Apr-26");
    // The fraction 0.37847… × 1440 ≈ 545 minutes, or 9 h 05 min; "mm" after "h" must read as
    // minutes, not months.
    row("minutes after hours", 46120.37847222222, QStringLiteral("yyyy/m/d h:mm"), "2026/4/8 9:05");
    // 0.75 of a day is 18:00, shown on the twelve-hour clock.
    row("twelve hours", 0.75, QStringLiteral("h:mm AM/PM"), "6:00 PM");
    // Half a day plus seven 1/86400 steps gives noon and seven seconds.
    row("seconds", 0.5 + 1.0 / 86400 * 7, QStringLiteral("hh:mm:ss"), "12:00:07");
    row("before the phantom day", 59, BuiltinNumberFormat(14), "1900/2/28");
    // Serial 60 still shows a day, because Excel's 1900 serials count 1900 as a leap year.
    row("the phantom day", 60, BuiltinNumberFormat(14), "1900/2/29");
    row("after the phantom day", 61, BuiltinNumberFormat(14), "1900/3/1");
    // 44658 + 1462 = 46120: the 1904 system counts 1462 fewer days for the same date.
    row("1904 dates", 44658, BuiltinNumberFormat(14), "2026/4/8", true);
  }
  void Shows() {
    QFETCH(double, value);
    QFETCH(QString, code);
    QFETCH(bool, date1904);
    QFETCH(QString, shown);
    QCOMPARE(ShownNumber(value, code, date1904), shown);
  }
};

QTEST_GUILESS_MAIN(ShownNumberTest)
#include "shown_number_test.moc"
