#include "publish/import/utf8_to_cp932.h"

#include <QTest>
#include <optional>
#include <string>

#include "choices/random_source.h"
#include "platform/cp932.h"
#include "problems/problem_layout.h"
#include "publish/import/csv_table.h"
#include "publish/import/table_import.h"

class Utf8ToCp932Test : public QObject {
  Q_OBJECT
 private slots:
  // Every character of the basic plane converts as iconv converts it alone,
  // or is refused exactly where iconv refuses it.
  void everyCharacterAsIconv() {
    Utf8ToCp932 encoder;
    int held = 0;
    for (char32_t code = 1; code < 0x10000; ++code) {
      if (code >= 0xD800 && code <= 0xDFFF) continue;
      const char16_t unit = static_cast<char16_t>(code);
      const QString text(QChar{unit});
      // Three times and then a letter, so that the character is met inside
      // a run, where characters are read in pairs, and alone before the end.
      const QByteArray utf8 = text.toUtf8() + text.toUtf8() + text.toUtf8() + "z";
      std::string out = "x";
      const bool converted = encoder.Append(utf8.toStdString(), out);
      const std::optional<AnsiString> expected = cp932::Encode(text);
      if (converted) {
        QVERIFY2(expected && out == "x" + *expected + *expected + *expected + "z",
                 qPrintable(QString::number(code, 16)));
        ++held;
      } else {
        // Refused: left to the slow way, the text as it was.
        QCOMPARE(out, std::string("x"));
        QVERIFY2(!expected || code == 0xFEFF, qPrintable(QString::number(code, 16)));
      }
    }
    // The printable ASCII, the kana and the kanji of code page 932 at least.
    QVERIFY(held > 7000);
  }

  // The same at each place of a run of four three-byte sequences, which are
  // read twelve bytes at a time: every character, and the sequences that are
  // refused, among kana that the table holds.
  void everyPlaceInARunOfFour() {
    Utf8ToCp932 encoder;
    const QString kana = QStringLiteral("あいう");
    for (char32_t code = 1; code < 0x10000; ++code) {
      if (code >= 0xD800 && code <= 0xDFFF) continue;
      const QString character(QChar{static_cast<char16_t>(code)});
      const bool held = cp932::Encode(character).has_value() && code != 0xFEFF;
      for (qsizetype at = 0; at < 4; ++at) {
        const QString text = kana.left(at) + character + kana.mid(at) + kana;
        std::string out = "x";
        QVERIFY2(encoder.Append(text.toUtf8().toStdString(), out) == held,
                 qPrintable(QStringLiteral("%1 at %2").arg(QString::number(code, 16)).arg(at)));
        QCOMPARE(out, held ? "x" + *cp932::Encode(text) : std::string("x"));
      }
    }
    for (const QByteArray& refused :
         {QByteArray("\xE0\x80\xAF"), QByteArray("\xE0\x9F\xBF"), QByteArray("\xED\xA0\x80"),
          QByteArray("\xE3\x81"), QByteArray("\xE3\x81\x82\x82")}) {
      for (qsizetype at = 0; at < 4; ++at) {
        const QByteArray utf8 =
            kana.left(at).toUtf8() + refused + kana.mid(at).toUtf8() + kana.toUtf8();
        std::string out = "x";
        QVERIFY2(!encoder.Append(utf8.toStdString(), out), utf8.toHex().constData());
        QCOMPARE(out, std::string("x"));
      }
    }
  }

  // Whole texts, and what is left to the slow way.
  void texts_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<bool>("converted");
    QTest::newRow("mixed") << QStringLiteral("私は I am ～ ｱ①").toUtf8() << true;
    // One byte of code page 932 for three of UTF-8, and two for two, last.
    QTest::newRow("half-width kana last") << QStringLiteral("aｱ").toUtf8() << true;
    QTest::newRow("two-byte sequence last") << QStringLiteral("a§").toUtf8() << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("outside the plane") << QStringLiteral("a😀").toUtf8() << false;
    QTest::newRow("Hangul") << QStringLiteral("한").toUtf8() << false;
    QTest::newRow("replacement char") << QStringLiteral("\uFFFD").toUtf8() << false;
    QTest::newRow("cut sequence") << QByteArray("a\xE3\x81") << false;
    QTest::newRow("lone trail byte") << QByteArray("\x81x") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong 3 bytes") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    // The same inside a text, where three-byte sequences are read in runs.
    QTest::newRow("overlong inside") << QByteArray("\xE3\x81\x82\xE0\x80\xAFxy") << false;
    QTest::newRow("surrogate inside") << QByteArray("\xE3\x81\x82\xED\xA0\x80xy") << false;
    QTest::newRow("cut inside") << QByteArray("\xE3\x81\x82\xE3\x81xyz") << false;
    QTest::newRow("lacking in a run") << QStringLiteral("私は少年한です私は").toUtf8() << false;
    QTest::newRow("long run") << QStringLiteral("私は少年です。あなたも少年ですか、").toUtf8()
                              << true;
    QTest::newRow("run then ASCII") << QStringLiteral("私は少年ですI am a boy").toUtf8() << true;
  }
  void texts() {
    QFETCH(QByteArray, utf8);
    QFETCH(bool, converted);
    Utf8ToCp932 encoder;
    std::string out = "kept";
    QCOMPARE(encoder.Append(utf8.toStdString(), out), converted);
    if (converted)
      QCOMPARE(out, "kept" + cp932::FromUnicode(QString::fromUtf8(utf8)));
    else
      QCOMPARE(out, std::string("kept"));
    // Write, into room of exactly the UTF-8's size: the same bytes, and
    // nothing stored past the room.
    const auto size = static_cast<std::size_t>(utf8.size());
    std::string room(size + 4, '#');
    const std::optional<std::size_t> written = encoder.Write(utf8.toStdString(), room.data());
    QCOMPARE(written.has_value(), converted);
    QCOMPARE(room.substr(size), std::string("####"));
    if (written) QCOMPARE(room.substr(0, *written), out.substr(4));
  }

  // A row whose converted cells, joined line breaks and lower-cased first
  // phrase outgrow the row's own bytes still imports whole.
  void longRowImportsWhole() {
    const QString tail(80, QLatin1Char('x'));
    const QString table =
        QStringLiteral("和文,英文\n\"私は\n少年です。\",\"%1 / am / ａ / boy / .|\"\n")
            .arg(QStringLiteral("Big") + tail);
    ProgramRandom random;
    random.Seed(3);
    ImportOptions options;
    options.noStart = true;
    const TableImport imported =
        ImportTable(CsvTable::Read(table.toUtf8().toStdString()), options, random);
    QCOMPARE(imported.problems.size(), 1U);
    const ImportedProblem& problem = imported.problems[0];
    QCOMPARE(cp932::Decode(problem.Line(SlotJapanese)), QStringLiteral("私は 少年です。"));
    QCOMPARE(AnsiString(problem.Line(SlotSentenceStart)), AnsiString());
    QCOMPARE(AnsiString(problem.Line(SlotSentenceEnd)), AnsiString("."));
    QStringList choices;
    for (std::size_t k = 0; k < 4; ++k)
      choices.append(cp932::Decode(problem.Line(static_cast<std::size_t>(SlotChoice1) + k)));
    choices.sort();
    QCOMPARE(choices, (QStringList{QStringLiteral("am"), QStringLiteral("big") + tail,
                                   QStringLiteral("boy"), QStringLiteral("ａ")}));
  }
};

QTEST_GUILESS_MAIN(Utf8ToCp932Test)
#include "utf8_to_cp932_test.moc"
