#include "publish/text_escape.h"

#include <QTest>

class WebTextTest : public QObject {
  Q_OBJECT
 private slots:
  void appendWebText_data() {
    QTest::addColumn<QByteArray>("cp932");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QByteArray>("expected");
    // clang-format off
    QTest::newRow("html markup") << QByteArray("<b a=\"1\" c='2'>&</b>") << false
        << QByteArray("&lt;b a=&quot;1&quot; c=&#39;2&#39;&gt;&amp;&lt;/b&gt;");
    QTest::newRow("json quotes and backslash") << QByteArray("say \"a\\b\"") << true
        << QByteArray("say \\\"a\\\\b\\\"");
    QTest::newRow("json cannot end its script") << QByteArray("</script><!--&") << true
        << QByteArray("\\u003c/script\\u003e\\u003c!--\\u0026");
    QTest::newRow("japanese to utf-8") << QByteArray("\x8e\x84\x82\xcd") << false
        << QByteArray("\xe7\xa7\x81\xe3\x81\xaf");
    QTest::newRow("half-width katakana") << QByteArray("\xb1") << true << QByteArray("\xef\xbd\xb1");
    QTest::newRow("control characters") << QByteArray("a\x01" "b\tc", 5) << true
        << QByteArray("a\xef\xbf\xbd" "b\\tc");
    QTest::newRow("lone lead byte at the end") << QByteArray("a\x82") << false
        << QByteArray("a\xef\xbf\xbd");
    QTest::newRow("lead byte before a blank") << QByteArray("\x82 x") << false
        << QByteArray("\xef\xbf\xbd x");
    // clang-format on
  }
  void appendWebText() {
    QFETCH(QByteArray, cp932);
    QFETCH(bool, json);
    QFETCH(QByteArray, expected);
    std::string out;
    AppendWebText(out, std::string_view(cp932.constData(), cp932.size()),
                  json ? WebEscape::JsonString : WebEscape::Html);
    QCOMPARE(QByteArray::fromStdString(out), expected);
  }

  void trimBlanks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    // clang-format off
    QTest::newRow("ascii blanks") << QByteArray("  has lived ") << QByteArray("has lived");
    QTest::newRow("full-width blanks") << QByteArray("\x81\x40" "a\x81\x40") << QByteArray("a");
    QTest::newRow("trail byte 0x40 stays") << QByteArray("\x83\x40") << QByteArray("\x83\x40");
    QTest::newRow("only blanks") << QByteArray(" \x81\x40 ") << QByteArray();
    // clang-format on
  }
  void trimBlanks() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    const std::string_view view = TrimBlanks(std::string_view(text.constData(), text.size()));
    QCOMPARE(QByteArray(view.data(), static_cast<qsizetype>(view.size())), trimmed);
  }
};

QTEST_GUILESS_MAIN(WebTextTest)
#include "text_escape_test.moc"
