// A finding as each surface writes it: the command line's line with the
// file's control characters made harmless, the window's Japanese line.

#include <QTest>

#include "publish/check/rule_catalogue.h"
#include "publish_app/cli/terminal_text.h"
#include "publish_app/window/window_finding_text.h"

// Each slot checks one way a finding is written. The terminal rows need no window. The window rows
// compare whole Japanese lines, so a change to a caption or to the bracket style fails here.
class FindingTextTest : public QObject {
  Q_OBJECT
 private slots:
  void controlsAreEscaped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("I am a boy. 私は")
                           << QStringLiteral("I am a boy. 私は");
    // Only the ESC byte is escaped; the "[2J" after it is printable and stays, so the sequence can
    // no longer clear a terminal.
    QTest::newRow("escape sequence") << QStringLiteral("a\x1b[2Jb") << QStringLiteral("a\\x1b[2Jb");
    QTest::newRow("carriage return")
        << QStringLiteral("0 errors\r") << QStringLiteral("0 errors\\x0d");
    QTest::newRow("line break and tab")
        << QStringLiteral("a\nb\tc") << QStringLiteral("a\\x0ab\\x09c");
    QTest::newRow("DEL") << QStringLiteral("a\x7f") << QStringLiteral("a\\x7f");
    // U+009B is the single-character CSI, so it must be escaped as well as the two-byte ESC form.
    QTest::newRow("C1 CSI") << QString(QChar(0x9b)) + QStringLiteral("2J")
                            << QStringLiteral("\\u009b2J");
    QTest::newRow("NEL") << QString(QChar(0x85)) << QStringLiteral("\\u0085");
    // U+00A0 is the first code point after the C1 range; it is kept, which fixes where the escaped
    // range ends.
    QTest::newRow("just past C1") << QString(QChar(0xa0)) << QString(QChar(0xa0));
  }
  void controlsAreEscaped() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(TerminalSafe(text), shown);
  }

  void commandLineLine() {
    // The number 3 appears after the file name as "unit%1.qvl:3:". The severity is written in
    // lowercase, and the rule id is written in square brackets before the message.
    const Finding finding{Severity::Warning, rule::Ambiguous, 3,
                          QStringLiteral("正解の順が 2 通り")};
    // A "%1" in a file name stays as it is.
    QCOMPARE(FindingLine(QStringLiteral("unit%1.qvl"), finding),
             QStringLiteral("unit%1.qvl:3: warning: [ambiguous] 正解の順が 2 通り"));
  }

  // WindowFindingText gives severity and caption, then the message. WindowFindingLine adds "問題 N:
  // " in front, or "ファイル全体: " when the number is 0, as the Lines case shows.
  void windowLine() {
    // A "%1" in a message stays as it is.
    QCOMPARE(WindowFindingText(
                 {Severity::Warning, import_rule::LineBreak, 4, QStringLiteral("%1 改行")}),
             QStringLiteral("警告［セル内の改行 line-break］%1 改行"));
    QCOMPARE(WindowFindingLine({Severity::Error, rule::Rebuild, 2, QStringLiteral("合いません")}),
             QStringLiteral("問題 2: エラー［組み立て不可 rebuild］合いません"));
    QCOMPARE(WindowFindingLine({Severity::Error, rule::Lines, 0, QStringLiteral("行数")}),
             QStringLiteral("ファイル全体: エラー［行数 lines］行数"));
    // A rule id with no entry in the catalogue is shown as the id itself rather than as an empty
    // caption.
    QCOMPARE(RuleCaption("future-rule"), QStringLiteral("future-rule"));
  }
};

// No QApplication is created, since every call under test only builds strings.
QTEST_APPLESS_MAIN(FindingTextTest)
#include "finding_text_test.moc"
