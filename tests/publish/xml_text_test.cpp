/*
 * Checks the XML text writers, which turn CP932 bytes into escaped UTF-8 and append it to what the
 * output already holds. Markup characters become entities. Bytes that form no character, and
 * control bytes other than tab, each become U+FFFD. The tests also check that every control byte
 * comes out in XML as it does in the HTML web text, that blank trimming knows full-width blanks
 * and trail bytes, and how Moodle category names treat slashes.
 */
#include "publish/xml_text.h"

#include <QTest>

#include "publish/moodle_xml.h"
#include "publish/web_text.h"

class XmlTextTest : public QObject {
  Q_OBJECT
 private slots:
  void appendText_data() {
    QTest::addColumn<QByteArray>("cp932");
    QTest::addColumn<QByteArray>("utf8");
    // clang-format off
    QTest::newRow("markup escaped") << QByteArray("a&b <c> \"d\" 'e'")
                                    << QByteArray("a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;");
    QTest::newRow("hiragana") << QByteArray("\x82\xa0") << QByteArray("\xe3\x81\x82");
    // The 0x5C is the second byte of a pair, so the decoder must take it together with its lead
    // byte instead of reading it alone.
    QTest::newRow("trail byte 0x5C is no backslash") << QByteArray("\x95\x5c") << QByteArray("\xe8\xa1\xa8");
    QTest::newRow("half-width katakana") << QByteArray("\xb1") << QByteArray("\xef\xbd\xb1");
    QTest::newRow("no character") << QByteArray("a\x80" "b") << QByteArray("a\xef\xbf\xbd" "b");
    // A lead byte with nothing after it still gives one U+FFFD; it is not dropped.
    QTest::newRow("lead byte at the end") << QByteArray("a\x82") << QByteArray("a\xef\xbf\xbd");
    QTest::newRow("control forbidden in XML") << QByteArray("a\x01\x1b" "b")
                                              << QByteArray("a\xef\xbf\xbd\xef\xbf\xbd" "b");
    QTest::newRow("tab kept") << QByteArray("a\tb") << QByteArray("a\tb");
    // clang-format on
  }
  void appendText() {
    QFETCH(QByteArray, cp932);
    QFETCH(QByteArray, utf8);
    // Starting from "x" checks that AppendText appends instead of replacing the output.
    std::string out = "x";
    xml::AppendText(out, cp932.toStdString());
    QCOMPARE(QByteArray::fromStdString(out), "x" + utf8);
  }

  // A learner sees the same character on the page as in QTI and Moodle for
  // every control byte, DEL included.
  void controlBytesAsOnThePage() {
    // Walks 0x01 to 0x7F and skips the printable range 0x20 to 0x7E, leaving 0x01 to 0x1F and DEL.
    for (int byte = 1; byte < 0x80; ++byte) {
      if (byte >= 0x20 && byte < 0x7F) continue;
      const std::string text = std::string("a") + static_cast<char>(byte) + "b";
      std::string xmlText;
      xml::AppendText(xmlText, text);
      std::string webText;
      AppendWebText(webText, text, WebEscape::Html);
      QVERIFY2(xmlText == webText, qPrintable(QString::number(byte, 16)));
    }
    // AppendUtf8 takes text that is already UTF-8, and DEL still becomes U+FFFD there.
    std::string utf8;
    xml::AppendUtf8(utf8, "a\x7f");
    QCOMPARE(QByteArray::fromStdString(utf8), QByteArray("a\xef\xbf\xbd"));
  }

  void appendUtf8EscapesAndKeepsTheRest() {
    std::string out;
    xml::AppendUtf8(out, "\xe8\xa1\xa8<&>\x02");
    QCOMPARE(QByteArray::fromStdString(out), QByteArray("\xe8\xa1\xa8&lt;&amp;&gt;\xef\xbf\xbd"));
  }

  void trimBlanks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    // clang-format off
    QTest::newRow("ASCII blanks") << QByteArray("  a b  ") << QByteArray("a b");
    QTest::newRow("full-width blanks") << QByteArray("\x81\x40" "a\x81\x40") << QByteArray("a");
    // A 0x40 after a lead byte belongs to that character, so the full-width blank is matched only
    // at character starts and nothing is trimmed here.
    QTest::newRow("trail byte 0x40 is no blank") << QByteArray("\x83\x40") << QByteArray("\x83\x40");
    QTest::newRow("only blanks") << QByteArray(" \x81\x40 ") << QByteArray();
    // clang-format on
  }
  void trimBlanks() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    const std::string in = text.toStdString();
    QCOMPARE(QByteArray::fromStdString(std::string(xml::TrimBlanks(in))), trimmed);
  }

  void moodleCategoryName_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Unit 1"
                           << "Unit 1";
    QTest::newRow("slash doubled") << "A/B"
                                   << "A//B";
    // A slash at either end is doubled and padded on the outside with a space: "/A" becomes " //A"
    // and "A/" becomes "A// ".
    QTest::newRow("leading slash") << "/A"
                                   << " //A";
    QTest::newRow("trailing slash") << "A/"
                                    << "A// ";
  }
  void moodleCategoryName() {
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(MoodleCategoryName(title.toStdString())), name);
  }
};

QTEST_APPLESS_MAIN(XmlTextTest)
#include "xml_text_test.moc"
