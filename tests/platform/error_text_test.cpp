/*
 * Checks ErrorBoxText, the rule for the full stop added to a message shown in an error box. Going
 * by the rows, a message ending in a letter, a slash or half-width katakana gains "."; one ending
 * in ")", "-", a blank or "." is left as it is; and an empty message stays empty.
 */
#include "platform/error_text.h"

#include <QtTest>

#include "platform/exceptions.h"

class ErrorTextTest : public QObject {
  Q_OBJECT
 private slots:
  void fullStopRule_data() {
    // clang-format off
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The expected text follows EStringListError's own message, so a change to that message shows
    // up here as well.
    QTest::newRow("list index ends in )") << EStringListError(44).Message()
                                          << QStringLiteral("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (44)");
    QTest::newRow("open error ends in kana")
        << EFOpenError("/tmp/a.qvl").Message() << QStringLiteral("ﾌｧｲﾙ /tmp/a.qvl は開けません.");
    QTest::newRow("already a full stop") << "done." << "done.";
    QTest::newRow("ends in /, below .") << "a/" << "a/.";
    QTest::newRow("ends in -, below .") << "a-" << "a-";
    QTest::newRow("ends in blank") << "a " << "a ";
    QTest::newRow("ends in letter") << "abc" << "abc.";
    QTest::newRow("half-width katakana") << QStringLiteral("ｴﾗｰ") << QStringLiteral("ｴﾗｰ.");
    // A character outside code page 932 at the end still gets the full stop.
    QTest::newRow("char outside cp932") << QStringLiteral("x\U0001F600") << QStringLiteral("x\U0001F600.");
    QTest::newRow("empty") << "" << "";
    // clang-format on
  }
  void fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
  }
};

// No application object is created; ErrorBoxText is called as a plain function.
QTEST_APPLESS_MAIN(ErrorTextTest)
#include "error_text_test.moc"
