/*
 * Tests the byte-level text helpers used by the outputs. TrimBlanks, AppendFrame and
 * MoodleQuestionName take text in the set's byte encoding, built here with cp932::FromUnicode or
 * written out as bytes. MoodleCategoryPath and MoodleCategoryNotices take the title as UTF-8, and
 * return the Moodle category path and the notices for any title they had to change.
 */
#include "publish/output/output_text.h"

#include <QTest>

#include "platform/cp932.h"
#include "publish/output/moodle_category.h"
#include "publish/output/moodle_xml.h"

class OutputTextTest : public QObject {
  Q_OBJECT
 private slots:
  void trimBlanks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    // clang-format off
    QTest::newRow("ASCII blanks") << QByteArray("  a b  ") << QByteArray("a b");
    QTest::newRow("full-width blanks") << QByteArray("\x81\x40" "a\x81\x40") << QByteArray("a");
    // The test names make the point: a pair of bytes counts as a blank only as a whole character,
    // so a second byte that matches alone does not make the character trimmable.
    QTest::newRow("trail byte 0x40 is no blank") << QByteArray("\x83\x40") << QByteArray("\x83\x40");
    // A text made only of blanks trims to empty, not to a single space.
    QTest::newRow("only blanks") << QByteArray(" \x81\x40 ") << QByteArray();
    // clang-format on
  }
  void trimBlanks() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    const std::string in = text.toStdString();
    QCOMPARE(QByteArray::fromStdString(std::string(TrimBlanks(in))), trimmed);
  }

  void appendFrame_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<QByteArray>("frame");
    // clang-format off
    QTest::newRow("full stop") << QByteArray("He ") << QByteArray(" .") << QByteArray("He ____.");
    QTest::newRow("question mark") << QByteArray("May") << QByteArray("?") << QByteArray("May ____?");
    QTest::newRow("comma and more") << QByteArray("If") << QByteArray(", he will.") << QByteArray("If ____, he will.");
    QTest::newRow("words after") << QByteArray("I") << QByteArray("every day.") << QByteArray("I ____ every day.");
    QTest::newRow("full-width full stop") << QByteArray("I") << QByteArray("\x81\x42") << QByteArray("I ____\xe3\x80\x82");
    QTest::newRow("no start") << QByteArray("") << QByteArray("!") << QByteArray("____!");
    // An end that is empty after trimming leaves no trailing space.
    QTest::newRow("no end") << QByteArray("\x81\x40It") << QByteArray("\x81\x40") << QByteArray("It ____");
    // Ampersands are escaped but quotes are kept as they are.
    QTest::newRow("quotes plain") << QByteArray("He said \"") << QByteArray("\" & left.") << QByteArray("He said \" ____ \" &amp; left.");
    // clang-format on
  }
  void appendFrame() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    QFETCH(QByteArray, frame);
    std::string out;
    AppendFrame(out, start.toStdString(), end.toStdString());
    QCOMPARE(QByteArray::fromStdString(out), frame);
  }

  // The name a teacher finds in the question bank.
  void moodleQuestionName_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << 1 << 3 << "これは私のペンです。"
                           << "001 これは私のペンです。";
    // The leading blank is trimmed before counting. The 15 characters kept end at 語, and an
    // ellipsis marks the cut.
    QTest::newRow("cut after 15") << 1 << 3 << "　私は毎朝学校へ行きます。（1語不要）"
                                  << "001 私は毎朝学校へ行きます。（1語…";
    QTest::newRow("15 exactly") << 12 << 3 << "一二三四五六七八九十一二三四五"
                                << "012 一二三四五六七八九十一二三四五";
    QTest::newRow("16, the last ASCII") << 7 << 3 << "一二三四五六七八九十一二三四五a"
                                        << "007 一二三四五六七八九十一二三四五…";
    // Blank Japanese leaves only the padded number, with no trailing space.
    QTest::newRow("no Japanese") << 5 << 4 << "  "
                                 << "0005";
    // Angle brackets become full-width so Moodle sees no tag.
    QTest::newRow("no tags for Moodle to strip") << 3 << 3 << "彼は「<b>」と書いた。"
                                                 << "003 彼は「＜b＞」と書いた。";
  }
  void moodleQuestionName() {
    QFETCH(int, number);
    QFETCH(int, width);
    QFETCH(QString, japanese);
    QFETCH(QString, name);
    const AnsiString bytes = cp932::FromUnicode(japanese);
    QCOMPARE(QString::fromStdString(MoodleQuestionName(number, width, bytes)), name);
  }

  void moodleCategoryPath_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("notices");  // their rules
    // Every path is under Moodle's course top category.
    const QString top = "$course$/top/";
    QTest::newRow("plain") << "Unit 1" << top + "Unit 1" << QStringList{};
    QTest::newRow("HTML escaped, quotes plain")
        << "A & \"B\" & 'C' <1>" << top + "A &amp; \"B\" &amp; 'C' &lt;1&gt;" << QStringList{};
    QTest::newRow("controls marked as in every output")
        << "A\x7f\x01" << top + "A" + QChar(0xFFFD) + QChar(0xFFFD) << QStringList{};
    QTest::newRow("slash doubled") << "A/B" << top + "A//B" << QStringList{};
    // A leading or trailing slash is doubled and padded with a space on the outside edge.
    QTest::newRow("leading slash") << "/A" << top + " //A" << QStringList{};
    QTest::newRow("trailing slash") << "A/" << top + "A// " << QStringList{};
    // A title of lowercase "top" gets a suffix and a category notice, while "Top" passes
    // unchanged, so the comparison is case-sensitive.
    QTest::newRow("top") << "top" << top + "top (問題集)" << QStringList{"category"};
    QTest::newRow("blank to Moodle") << "\t" << top + "問題集" << QStringList{"category"};
    QTest::newRow("Top is a name") << "Top" << top + "Top" << QStringList{};
    // The column holds characters: 200 kanji (600 bytes) go whole, the
    // 256th is cut.
    QTest::newRow("200 kanji whole")
        << QString(200, QChar(0x6F22)) << top + QString(200, QChar(0x6F22)) << QStringList{};
    QTest::newRow("cut at a character")
        << QString(256, QChar(0x6F22)) << top + QString(255, QChar(0x6F22))
        << QStringList{"category"};
    // A character beyond the 16-bit range is one character too.
    QTest::newRow("four-byte characters")
        << QString::fromUcs4(std::u32string(256, U'\U00020BB7').c_str(), 256)
        << top + QString::fromUcs4(std::u32string(255, U'\U00020BB7').c_str(), 255)
        << QStringList{"category"};
    // 251 characters, then "&" would be 5 more: the entity is never split.
    QTest::newRow("cut before an entity")
        << QString(251, 'a') + "&b" << top + QString(251, 'a') << QStringList{"category"};
    // A doubled "/" is one character once imported.
    QTest::newRow("slashes count once")
        << QString(255, '/') << top + " " + QString(510, '/') + " " << QStringList{};
  }
  void moodleCategoryPath() {
    QFETCH(QString, title);
    QFETCH(QString, path);
    QFETCH(QStringList, notices);
    const std::string utf8 = title.toStdString();
    QCOMPARE(QString::fromStdString(MoodleCategoryPath(utf8)), path);
    QStringList rules;
    for (const Finding& notice : MoodleCategoryNotices(utf8))
      rules << QString::fromLatin1(notice.rule.data(), static_cast<qsizetype>(notice.rule.size()));
    QCOMPARE(rules, notices);
  }
};

QTEST_APPLESS_MAIN(OutputTextTest)
#include "output_text_test.moc"
