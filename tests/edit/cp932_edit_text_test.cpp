/*
 * Tests Cp932EditText, which keeps a box's content as code page bytes alongside the text the box
 * shows. Invalid bytes appear in the text as a mark character. Change takes the box's whole new
 * text and the cursor after an edit, keeps the bytes of every part the edit left alone, and
 * refuses text the code page cannot hold; Accepts gives the same answer without changing anything.
 * Earlier states are remembered within a byte bound, so returning to an earlier text brings its
 * invalid bytes back. SetBytes replaces the content and forgets that history. Each edit is built
 * from the current Text() before Change is called.
 */
#include "platform/cp932_edit_text.h"

#include <QtTest>

#include "platform/cp932.h"
#include "support/byte_cases.h"

namespace {

// The text after replacing `removed` characters at `at` by `inserted`, with
// the cursor after the inserted text, as a box reports an edit.
struct Edit {
  QString text;
  // Change uses the cursor to tell which of two equal characters is the new one.
  qsizetype cursor;
};

// Copies the text because QString::replace works in place. The cursor is at + inserted.size(), in
// UTF-16 units: "ab" with "x" at 1 gives "axb" and cursor 2.
Edit Replace(const QString& text, qsizetype at, qsizetype removed, const QString& inserted) {
  return {QString(text).replace(at, removed, inserted), at + inserted.size()};
}

}  // namespace

class Cp932EditTextTest : public QObject {
  Q_OBJECT
 private slots:
  // Rows come from AddByteCases; this test reads their bytes and shown columns.
  void givesBackWhatItWasGiven_data() { AddByteCases(); }
  void givesBackWhatItWasGiven() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Cp932EditText content(Bytes(bytes));
    QCOMPARE(content.Text(), shown);
    QCOMPARE(content.Bytes(), Bytes(bytes));
    // Setting other bytes and then the first bytes again checks that SetBytes replaces the content
    // fully.
    content.SetBytes("other");
    content.SetBytes(Bytes(bytes));
    QCOMPARE(content.Bytes(), Bytes(bytes));
  }

  void editKeepsTheBytesItDoesNotTouch_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QByteArray>("expected");
    // at and removed count characters of Text(), not bytes; each invalid byte here is one
    // character, so 2 is the end.
    QTest::newRow("type after invalid bytes") << QByteArray("\x80\xFF") << 2 << 0 << u"ab"_s
                                              << QByteArray(
                                                     "\x80\xFF"
                                                     "ab");
    QTest::newRow("type before a lone lead byte") << QByteArray("ab\x81") << 0 << 0 << u"日"_s
                                                  << QByteArray(
                                                         "\x93\xFA"
                                                         "ab\x81");
    // at 1 is after the two-byte character, so only "x" goes and both neighbours keep their bytes.
    QTest::newRow("delete between duplicates")
        << QByteArray("\x87\x90x\xED\x40") << 1 << 1 << QString() << QByteArray("\x87\x90\xED\x40");
    // The characters are the invalid byte, a, b, c and a two-byte character; at 2 replaces "b"
    // only.
    QTest::newRow("replace inside, ends kept") << QByteArray(
                                                      "\xFD"
                                                      "abc\x87\x90")
                                               << 2 << 1 << u"日本"_s
                                               << QByteArray(
                                                      "\xFD"
                                                      "a\x93\xFA\x96\x7B"
                                                      "c\x87\x90");
    QTest::newRow("delete the invalid byte itself") << QByteArray(
                                                           "a\x80"
                                                           "b")
                                                    << 1 << 1 << QString() << QByteArray("ab");
    // Two characters span all three bytes, so nothing of the old bytes is left.
    QTest::newRow("replace all") << QByteArray("\x80\x87\x90") << 0 << 2 << u"x"_s
                                 << QByteArray("x");
    // The same character typed beside itself: the cursor tells which one
    // is new, so the duplicate code stays on its own character.
    QTest::newRow("same character typed in front")
        << QByteArray("\x87\x90") << 0 << 0 << u"≒"_s << QByteArray("\x81\xE0\x87\x90");
    // Cursor 2 marks index 1 as typed, so index 0 keeps its original bytes.
    QTest::newRow("same character typed behind")
        << QByteArray("\x87\x90") << 1 << 0 << u"≒"_s << QByteArray("\x87\x90\x81\xE0");
    // Cursor 0 after deleting at 0 tells that the first character went, so the second keeps its
    // bytes.
    QTest::newRow("first of two equal characters deleted")
        << QByteArray("\x87\x90\x81\xE0") << 0 << 1 << QString() << QByteArray("\x81\xE0");
    QTest::newRow("second of two equal characters deleted")
        << QByteArray("\x87\x90\x81\xE0") << 1 << 1 << QString() << QByteArray("\x87\x90");
    QTest::newRow("character the code page maps one way")
        << QByteArray("a") << 1 << 0 << u"〜"_s << QByteArray("a\x81\x60");
  }
  // Accepts and Change must agree, and the shown text must be exactly what the box reported.
  void editKeepsTheBytesItDoesNotTouch() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(QByteArray, expected);
    Cp932EditText content(Bytes(bytes));
    const Edit edit = Replace(content.Text(), at, removed, inserted);
    QVERIFY(content.Accepts(edit.text, edit.cursor));
    QVERIFY(content.Change(edit.text, edit.cursor));
    QCOMPARE(content.Text(), edit.text);
    QCOMPARE(content.Bytes(), Bytes(expected));
  }

  // Each character goes in at 1, so they stack in reverse: mark, z, y, x, a, b, last character.
  // Removing index 4 drops "a", giving the expected bytes.
  void editsInARowKeepBytes() {
    Cp932EditText content(
        Bytes("\x80"
              "ab\xED\x40"));
    for (const QChar c : u"xyz"_s) {
      const Edit edit = Replace(content.Text(), 1, 0, c);
      QVERIFY(content.Change(edit.text, edit.cursor));
    }
    const Edit edit = Replace(content.Text(), 4, 1, QString());
    QVERIFY(content.Change(edit.text, edit.cursor));
    QCOMPARE(content.Bytes(), Bytes("\x80zyxb\xED\x40"));
  }

  // Each row inserts into "a", invalid byte, "b"; one bad character refuses the whole edit, as
  // does a lone surrogate or the mark typed where no invalid byte stood.
  void refusesWhatTheCodePageCannotHold_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("accented letter") << 1 << 0 << u"é"_s;
    QTest::newRow("emoji") << 1 << 0 << u"😀"_s;
    QTest::newRow("half of an emoji") << 1 << 0 << QString(QChar(0xD83D));
    QTest::newRow("replacement mark") << 0 << 0 << u"\uFFFD"_s;
    QTest::newRow("good text with one bad character") << 2 << 0 << u"日本é語"_s;
    QTest::newRow("selection replaced") << 0 << 3 << u"é"_s;
  }
  void refusesWhatTheCodePageCannotHold() {
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    const AnsiString bytes =
        "a\x80"
        "b";
    Cp932EditText content(bytes);
    const QString before = content.Text();
    const Edit edit = Replace(content.Text(), at, removed, inserted);
    QVERIFY(!content.Accepts(edit.text, edit.cursor));
    QVERIFY(!content.Change(edit.text, edit.cursor));
    // A refused edit leaves both text and bytes as they were.
    QCOMPARE(content.Text(), before);
    QCOMPARE(content.Bytes(), bytes);
  }

  // Undo puts back a text the box held before; its invalid bytes come back
  // with it, also after several edits undone at once.
  void returnToAnEarlierTextBringsItsBytesBack() {
    // Shown as a, mark, b, mark, c and a two-byte character.
    const AnsiString bytes =
        "a\x80"
        "b\xFD"
        "c\x87\x90";
    Cp932EditText content(bytes);
    const QString full = content.Text();
    // Deleting at 3 first keeps index 1 on the first mark.
    for (const qsizetype at : {3, 1}) {
      const Edit edit = Replace(content.Text(), at, 1, QString());
      QVERIFY(content.Change(edit.text, edit.cursor));
    }
    QCOMPARE(content.Text(), u"abc≒"_s);
    // This text was held after the first deletion, so only the first invalid byte returns.
    QVERIFY(content.Change(u"a\uFFFDbc≒"_s, 2));
    QCOMPARE(content.Bytes(), AnsiString("a\x80"
                                         "bc\x87\x90"));
    QVERIFY(content.Change(full, 2));
    QCOMPARE(content.Bytes(), bytes);
    // Redo, then undo again.
    QVERIFY(content.Change(u"abc≒"_s, 1));
    QVERIFY(content.Change(full, 2));
    QCOMPARE(content.Bytes(), bytes);
  }

  // The undo history is bounded by what it holds, not by a count: a short
  // text keeps every state, however many edits dropped an invalid byte.
  void undoesEveryEditOfAShortText() {
    AnsiString bytes;
    // A hundred marks; each edit removes the first one left, giving a hundred earlier states.
    for (int i = 0; i < 100; ++i) bytes += "x\x80";
    Cp932EditText content(bytes);
    QList<QString> texts;
    QList<AnsiString> states;
    for (int i = 0; i < 100; ++i) {
      texts.append(content.Text());
      states.append(content.Bytes());
      const qsizetype at = content.Text().indexOf(QChar(cp932::InvalidMark));
      const Edit edit = Replace(content.Text(), at, 1, QString());
      QVERIFY(content.Change(edit.text, edit.cursor));
    }
    QCOMPARE(content.Bytes(), AnsiString(100, 'x'));
    // Walks back from the newest state to the oldest; each must restore its own bytes.
    for (qsizetype i = texts.size() - 1; i >= 0; --i) {
      QVERIFY2(content.Change(texts[i], 2), qPrintable(QString::number(i)));
      QCOMPARE(content.Bytes(), states[i]);
    }
  }

  // Long texts keep only as many earlier states as fit the bound; the
  // newest ones stay and undo to them still brings their bytes back.
  void earlierStatesOfALongTextStayWithinTheBound() {
    // 3 << 20 bytes with an invalid byte every 1000 bytes, so each earlier state is megabytes and
    // the bound cannot rest on a count.
    AnsiString bytes(3 << 20, 'a');
    for (std::size_t i = 0; i < 40; ++i) bytes[i * 1000] = '\x80';
    Cp932EditText content(bytes);
    QString previous;
    AnsiString previousBytes;
    for (int i = 0; i < 40; ++i) {
      previous = content.Text();
      previousBytes = content.Bytes();
      const qsizetype at = content.Text().indexOf(QChar(cp932::InvalidMark));
      const Edit edit = Replace(content.Text(), at, 1, QString());
      QVERIFY(content.Change(edit.text, edit.cursor));
      // Checked after every edit, not only at the end.
      QVERIFY(content.EarlierBytes() <= Cp932EditText::MaxEarlierBytes);
    }
    QVERIFY(content.EarlierBytes() > 0);
    // Only the newest earlier state is undone, which the bound must still hold.
    QVERIFY(content.Change(previous, 0));
    QCOMPARE(content.Bytes(), previousBytes);
  }

  void newContentForgetsEarlierTexts() {
    Cp932EditText content(Bytes("a\x80"));
    QVERIFY(content.Change(u"a"_s, 1));
    // SetBytes drops the history, so the text with the mark counts as new and is refused.
    content.SetBytes("a");
    QVERIFY(!content.Accepts(u"a\uFFFD"_s, 2));
    // A mark in a new place is no earlier text either.
    Cp932EditText other(Bytes("a\x80"));
    QVERIFY(other.Change(u"a"_s, 1));
    // The mark never stood at index 0, so this text was never held and is refused; the bytes stay
    // "a".
    QVERIFY(!other.Change(u"\uFFFDa"_s, 1));
    QCOMPARE(other.Bytes(), AnsiString("a"));
  }
};

QTEST_APPLESS_MAIN(Cp932EditTextTest)
#include "cp932_edit_text_test.moc"
