/*
 * Tests AppendEscaped and AppendEscapedUtf8 in each of the four Escape forms. The two data slots
 * pair a form with an input and the exact bytes expected, and the test slots compare the appended
 * output. Code page 932 input comes out as UTF-8, with bytes that decode to no character written
 * as U+FFFD. everyByteAndPairAsDecoded checks every single byte and byte pair against a reference
 * that decodes with cp932::Decode and escapes one character at a time, so the escaping rules are
 * checked on all inputs rather than hand-picked ones.
 */
#include "publish/common/text_escape.h"

#include <QTest>

#include "platform/cp932.h"

// Lets QTest::addColumn<Escape> and QFETCH hold the enum in test data, which they cannot do for an
// unregistered type.
Q_DECLARE_METATYPE(Escape)

namespace {

// Short label for row names and warnings; the "?" after the switch covers a value outside the four
// cases, so every path returns.
const char* FormName(Escape form) {
  switch (form) {
    case Escape::Html:
      return "html";
    case Escape::HtmlCdata:
      return "cdata";
    case Escape::Xml:
      return "xml";
    case Escape::JsonString:
      return "json";
  }
  return "?";
}

}  // namespace

class TextEscapeTest : public QObject {
  Q_OBJECT
 private slots:
  // What each form writes for the characters that matter where it goes.
  void appendEscaped_data() {
    QTest::addColumn<Escape>("form");
    QTest::addColumn<QByteArray>("cp932");
    QTest::addColumn<QByteArray>("expected");
    // One input and its expected output in each form; written is indexed in the order of forms
    // below, so the two must stay in step.
    struct Case {
      const char* name;
      QByteArray cp932;
      // Html, HtmlCdata, Xml, JsonString
      std::array<QByteArray, 4> written;
    };
    // clang-format off
    const Case cases[] = {
        {"markup", "<b a=\"1\" c='2'>&</b>",
         {"&lt;b a=&quot;1&quot; c=&#39;2&#39;&gt;&amp;&lt;/b&gt;",
          "&lt;b a=\"1\" c='2'&gt;&amp;&lt;/b&gt;",
          "&lt;b a=&quot;1&quot; c=&apos;2&apos;&gt;&amp;&lt;/b&gt;",
          "\\u003cb a=\\\"1\\\" c='2'\\u003e\\u0026\\u003c/b\\u003e"}},
        {"CDATA end", "a]]>b",
         {"a]]&gt;b", "a]]&gt;b", "a]]&gt;b", "a]]\\u003eb"}},
        {"script end and comment", "</script><!--",
         {"&lt;/script&gt;&lt;!--", "&lt;/script&gt;&lt;!--", "&lt;/script&gt;&lt;!--",
          "\\u003c/script\\u003e\\u003c!--"}},
        {"backslash", "a\\b", {"a\\b", "a\\b", "a\\b", "a\\\\b"}},
        {"tab", "a\tb", {"a\tb", "a\tb", "a\tb", "a\\tb"}},
        {"control bytes and DEL", QByteArray("a\x01\x1b\x7f" "b\x00", 6),
         {"a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "b\xef\xbf\xbd",
          "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "b\xef\xbf\xbd",
          "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "b\xef\xbf\xbd",
          "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "b\xef\xbf\xbd"}},
        {"japanese", "\x8e\x84\x82\xcd",
         {"\xe7\xa7\x81\xe3\x81\xaf", "\xe7\xa7\x81\xe3\x81\xaf", "\xe7\xa7\x81\xe3\x81\xaf",
          "\xe7\xa7\x81\xe3\x81\xaf"}},
        {"trail byte 0x5C is no backslash", "\x95\x5c",
         {"\xe8\xa1\xa8", "\xe8\xa1\xa8", "\xe8\xa1\xa8", "\xe8\xa1\xa8"}},
        {"half-width katakana", "\xb1",
         {"\xef\xbd\xb1", "\xef\xbd\xb1", "\xef\xbd\xb1", "\xef\xbd\xb1"}},
        {"no character", "a\x80" "b",
         {"a\xef\xbf\xbd" "b", "a\xef\xbf\xbd" "b", "a\xef\xbf\xbd" "b", "a\xef\xbf\xbd" "b"}},
        {"lone lead byte at the end", "a\x82",
         {"a\xef\xbf\xbd", "a\xef\xbf\xbd", "a\xef\xbf\xbd", "a\xef\xbf\xbd"}},
        {"lead byte before a blank", "\x82 x",
         {"\xef\xbf\xbd x", "\xef\xbf\xbd x", "\xef\xbf\xbd x", "\xef\xbf\xbd x"}},
    };
    // clang-format on
    const Escape forms[] = {Escape::Html, Escape::HtmlCdata, Escape::Xml, Escape::JsonString};
    // Each case becomes four rows, named like "tab, json", one per form, so a failure names both
    // the input and the form.
    for (const Case& c : cases)
      for (std::size_t f = 0; f < 4; ++f)
        QTest::addRow("%s, %s", c.name, FormName(forms[f])) << forms[f] << c.cp932 << c.written[f];
  }
  void appendEscaped() {
    QFETCH(Escape, form);
    QFETCH(QByteArray, cp932);
    QFETCH(QByteArray, expected);
    // Starting from "x" checks that AppendEscaped appends and leaves earlier content in place.
    std::string out = "x";
    // The length is passed explicitly so the NUL byte in the "control bytes and DEL" case reaches
    // the function instead of ending the view.
    AppendEscaped(out, std::string_view(cp932.constData(), static_cast<std::size_t>(cp932.size())),
                  form);
    QCOMPARE(QByteArray::fromStdString(out), "x" + expected);
  }

  // Code page 932 has no U+2028 or U+2029; the program's own UTF-8 text can
  // hold them, and a JSON string in a script must not.
  void appendEscapedUtf8_data() {
    QTest::addColumn<Escape>("form");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("expected");
    // Control bytes and DEL become U+FFFD from UTF-8 input as well, and the CJK character passes
    // through unchanged.
    QTest::newRow("xml") << Escape::Xml << QByteArray("\xe8\xa1\xa8<&>'\x02\x7f")
                         << QByteArray("\xe8\xa1\xa8&lt;&amp;&gt;&apos;\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("cdata") << Escape::HtmlCdata << QByteArray("a'\"&b") << QByteArray("a'\"&amp;b");
    // Only U+2028 and U+2029 are escaped; U+202A, which starts with the same two bytes, is kept as
    // written.
    QTest::newRow("json, U+2028 and U+2029")
        << Escape::JsonString << QByteArray("\"\xe2\x80\xa8|\xe2\x80\xa9|\xe2\x80\xaa")
        << QByteArray("\\\"\\u2028|\\u2029|\xe2\x80\xaa");
    QTest::newRow("html, U+2028 as it is")
        << Escape::Html << QByteArray("\xe2\x80\xa8") << QByteArray("\xe2\x80\xa8");
  }
  void appendEscapedUtf8() {
    QFETCH(Escape, form);
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, expected);
    std::string out;
    AppendEscapedUtf8(out, utf8.toStdString(), form);
    QCOMPARE(QByteArray::fromStdString(out), expected);
  }

  // Every single byte and every byte pair, between ASCII letters, in every
  // form, against the code page's own decoding escaped character by
  // character: the fast tables agree with the one table of escapes.
  void everyByteAndPairAsDecoded() {
    // The reference escaper. The order of tests matters: a quote in HtmlCdata and an apostrophe
    // outside Html and Xml fall through to be copied, and tab is tested before the
    // control-character rule so it is kept unless the form is JsonString. For example, the bytes
    // "a\tb" in JsonString give "a\\tb".
    const auto expected = [](std::string_view bytes, Escape form) {
      QString out;
      for (const QChar c : cp932::Decode(bytes)) {
        const char16_t u = c.unicode();
        const bool json = form == Escape::JsonString;
        if (u == '&')
          out += json ? QStringLiteral("\\u0026") : QStringLiteral("&amp;");
        else if (u == '<')
          out += json ? QStringLiteral("\\u003c") : QStringLiteral("&lt;");
        else if (u == '>')
          out += json ? QStringLiteral("\\u003e") : QStringLiteral("&gt;");
        else if (u == '"' && form != Escape::HtmlCdata)
          out += json ? QStringLiteral("\\\"") : QStringLiteral("&quot;");
        else if (u == '\'' && form == Escape::Html)
          out += QStringLiteral("&#39;");
        else if (u == '\'' && form == Escape::Xml)
          out += QStringLiteral("&apos;");
        else if (u == '\\' && json)
          out += QStringLiteral("\\\\");
        else if (u == '\t' && json)
          out += QStringLiteral("\\t");
        else if ((u < 0x20 && u != '\t') || u == 0x7F)
          out += QChar(cp932::InvalidMark);
        else
          out += c;
      }
      // toStdString yields UTF-8, the same encoding AppendEscaped writes.
      return out.toStdString();
    };
    // Counts every mismatch but warns only for the first four, since the warning runs only while
    // the incremented count is below 5.
    int wrong = 0;
    for (const Escape form : {Escape::Html, Escape::HtmlCdata, Escape::Xml, Escape::JsonString}) {
      for (int first = 0; first < 256; ++first) {
        // second = -1 stands for no second byte, so each first byte is tried alone and before each
        // of 256 bytes: 256 × 257 = 65792 inputs per form.
        for (int second = -1; second < 256; ++second) {
          std::string text = "a";
          text += static_cast<char>(first);
          if (second >= 0) text += static_cast<char>(second);
          text += "z";
          std::string written = "x";
          AppendEscaped(written, text, form);
          if (written != "x" + expected(text, form) && ++wrong < 5)
            qWarning("%s: bytes %02x %02x written wrongly", FormName(form), first, second);
        }
      }
    }
    QCOMPARE(wrong, 0);
  }
};

// Runs the private slots with no application object, which these string-only tests do not need.
QTEST_APPLESS_MAIN(TextEscapeTest)
#include "text_escape_test.moc"
