#include "platform/t_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>
#include <limits>
#include <memory>

#include "platform/cp932.h"
#include "support/byte_cases.h"

namespace {

// Types text key by key. QTest::keyClicks cannot type a letter outside
// ASCII (its key table asserts on "é"), so each character goes as the key
// event its key sends: Qt's key codes are the upper-case Latin-1 codes.
void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const auto key = c.unicode() < 0x100 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
  }
}

// Text as an input method commits it: in one event.
void Commit(QWidget* widget, const QString& text) {
  QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

}  // namespace

class TEditTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  TEdit* first_ = nullptr;
  TEdit* box_ = nullptr;

  // The box has the focus with the cursor in the text; another window is
  // activated and then this one again.
  void ReturnFromAnotherWindow() {
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    box_->setCursorPosition(2);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // The focus is in the first box; while another window is active, code
  // gives the focus to the box, which takes it once this window is back.
  void GiveFocusFromAnotherWindow() {
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    box_->setFocus(Qt::OtherFocusReason);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // The box has the focus with the cursor in the text and leaves it to a
  // popup (its context menu), which hands it back.
  void ReturnFromPopup() {
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    box_->setCursorPosition(2);
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(box_, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(box_, &in);
  }

 private slots:
  // A shown, active window with two boxes, the focus in the first.
  void init() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    first_ = new TEdit;
    box_ = new TEdit;
    layout->addWidget(first_);
    layout->addWidget(box_);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    first_->setFocus();
    QTRY_VERIFY(first_->hasFocus());
  }
  void cleanup() { window_.reset(); }

  void givesBackWhatItWasGiven_data() { AddByteCases(); }
  void givesBackWhatItWasGiven() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    box_->SetText(Bytes(bytes));
    QCOMPARE(box_->text(), shown);
    QCOMPARE(box_->Text(), Bytes(bytes));
    // Moving through the text without editing it changes nothing.
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    QTest::keyClick(box_, Qt::Key_Home);
    QTest::keyClick(box_, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(box_->Text(), Bytes(bytes));
  }

  void hasNoLengthLimit() {
    QCOMPARE(box_->maxLength(), std::numeric_limits<int>::max());
    const AnsiString bytes = AnsiString(40000, 'x') + "\x80";
    box_->SetText(bytes);
    QCOMPARE(box_->Text(), bytes);
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    QTest::keyClick(box_, Qt::Key_End);
    QTest::keyClicks(box_, "y");
    QCOMPARE(box_->Text(), bytes + "y");
  }

  void typingKeepsTheBytesAroundTheEdit() {
    box_->SetText(
        "\x80"
        "abc\x87\x90");
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    QTest::keyClick(box_, Qt::Key_End);
    QTest::keyClicks(box_, "xy");
    QTest::keyClick(box_, Qt::Key_Backspace);
    QTest::keyClick(box_, Qt::Key_Home);
    QTest::keyClick(box_, Qt::Key_Right);
    QTest::keyClick(box_, Qt::Key_Delete);
    Commit(box_, u"日"_s);
    QCOMPARE(box_->text(), u"\uFFFD日bc≒x"_s);
    QCOMPARE(box_->Text(), AnsiString("\x80\x93\xFA"
                                      "bc\x87\x90"
                                      "x"));
  }

  void undoBringsBackADeletedInvalidByte() {
    box_->SetText(
        "a\x80"
        "b");
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    QTest::keyClick(box_, Qt::Key_End);
    QTest::keyClick(box_, Qt::Key_Left);
    QTest::keyClick(box_, Qt::Key_Backspace);
    QCOMPARE(box_->Text(), AnsiString("ab"));
    QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box_->text(), u"a\uFFFDb"_s);
    QCOMPARE(box_->Text(), AnsiString("a\x80"
                                      "b"));
  }

  // Refused text leaves the box as it was, the cursor where it stood.
  void refusesTypedCharactersTheCodePageCannotHold_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("cursor");
    QTest::newRow("accented letter") << u"é"_s << QByteArray("a\x80") << 1;
    QTest::newRow("emoji") << u"😀"_s << QByteArray("a\x80") << 1;
    QTest::newRow("typing goes on after a refusal") << u"xéy"_s << QByteArray("axy\x80") << 3;
  }
  void refusesTypedCharactersTheCodePageCannotHold() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, expected);
    QFETCH(int, cursor);
    box_->SetText("a\x80");
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    QTest::keyClick(box_, Qt::Key_Home);
    QTest::keyClick(box_, Qt::Key_Right);
    TypeKeys(box_, typed);
    QCOMPARE(box_->Text(), Bytes(expected));
    QCOMPARE(box_->text(), cp932::Decode(Bytes(expected)));
    QCOMPARE(box_->cursorPosition(), cursor);
  }

  void refusesTypedTextThatIsNotWhole() {
    box_->SetText("ab");
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    Commit(box_, u"日😀"_s);
    QCOMPARE(box_->text(), u"ab"_s);
    QCOMPARE(box_->Text(), AnsiString("ab"));
  }

  void refusesPastedTextTheCodePageCannotHold_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("cursor");
    const QByteArray unchanged(
        "a\x80"
        "b");
    QTest::newRow("accented letter") << u"é"_s << unchanged << 1;
    QTest::newRow("emoji") << u"😀"_s << unchanged << 1;
    QTest::newRow("replacement mark") << u"\uFFFD"_s << unchanged << 1;
    QTest::newRow("good text with one bad character") << u"日本é"_s << unchanged << 1;
    QTest::newRow("text it can hold") << u"日本"_s
                                      << QByteArray(
                                             "a\x93\xFA\x96\x7B\x80"
                                             "b")
                                      << 3;
  }
  void refusesPastedTextTheCodePageCannotHold() {
    QFETCH(QString, pasted);
    QFETCH(QByteArray, expected);
    QFETCH(int, cursor);
    box_->SetText(
        "a\x80"
        "b");
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    box_->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(pasted);
    box_->paste();
    QCOMPARE(box_->Text(), Bytes(expected));
    QCOMPARE(box_->text(), cp932::Decode(Bytes(expected)));
    QCOMPARE(box_->cursorPosition(), cursor);
  }

  // A box is one line of the file: a pasted line break would split the
  // line on saving, so only the text before the first break comes in.
  void pasteKeepsTheFirstLine_data() {
    // clang-format off
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("cursor");
    QTest::newRow("CR LF") << u"xy\r\nz"_s << QByteArray("axyb") << 3;
    QTest::newRow("LF") << u"日\n本"_s
                        << QByteArray(
                               "a\x93\xFA"
                               "b")
                        << 2;
    QTest::newRow("CR") << u"x\ry"_s << QByteArray("axb") << 2;
    QTest::newRow("NUL") << QString(QChar(u'\0')) + u"y"_s << QByteArray("ab") << 1;
    QTest::newRow("break first") << u"\nabc"_s << QByteArray("ab") << 1;
    // clang-format on
  }
  void pasteKeepsTheFirstLine() {
    QFETCH(QString, pasted);
    QFETCH(QByteArray, expected);
    QFETCH(int, cursor);
    box_->SetText("ab");
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    box_->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(pasted);
    box_->paste();
    QCOMPARE(box_->Text(), Bytes(expected));
    QCOMPARE(box_->cursorPosition(), cursor);
  }

  // As when a command puts into a box the title it already shows.
  void settingTheBytesItHoldsLeavesTheBoxUntouched_data() {
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("all selected on entry") << -1 << 0;
    QTest::newRow("part selected") << 1 << 2;
    QTest::newRow("cursor only") << 2 << 0;
  }
  void settingTheBytesItHoldsLeavesTheBoxUntouched() {
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    const AnsiString bytes =
        "\x80"
        "abc";
    box_->SetText(bytes);
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    if (selectionStart >= 0) {
      box_->setCursorPosition(selectionStart);
      if (selectionLength > 0) box_->setSelection(selectionStart, selectionLength);
    }
    const QString selected = box_->selectedText();
    const int start = box_->selectionStart();
    const int cursor = box_->cursorPosition();
    QSignalSpy changes(box_, &QLineEdit::textChanged);
    box_->SetText(bytes);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(box_->selectedText(), selected);
    QCOMPARE(box_->selectionStart(), start);
    QCOMPARE(box_->cursorPosition(), cursor);
    QCOMPARE(box_->Text(), bytes);
  }

  void bytesThatShowAlikeStillReplace() {
    box_->SetText("\x87\x90");
    box_->SetText("\x81\xE0");
    QCOMPARE(box_->text(), u"≒"_s);
    QCOMPARE(box_->Text(), AnsiString("\x81\xE0"));
  }

  // A line too long to edit is kept whole, shown up to the limit and
  // read-only; a line within the limit makes the box editable again.
  void longLineIsKeptWholeAndShownInPart() {
    AnsiString bytes;
    while (bytes.size() < 3 * TEdit::EditableChars) bytes += "ab\x80\x82\xA0 \x87\x90";
    box_->SetText(bytes);
    QVERIFY(box_->ShowsPart());
    QVERIFY(box_->isReadOnly());
    QCOMPARE(box_->text(), cp932::Decode(bytes).first(TEdit::EditableChars));
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    TypeKeys(box_, u"Z"_s);
    QTest::keyClick(box_, Qt::Key_Backspace);
    QCOMPARE(box_->Text(), bytes);
    box_->SetText("short");
    QVERIFY(!box_->ShowsPart());
    QVERIFY(!box_->isReadOnly());
    TypeKeys(box_, u"Z"_s);
    QCOMPARE(box_->Text(), AnsiString("shortZ"));
  }

  // Typing or pasting does not make a box longer than it edits.
  void refusesTextPastTheEditableLength() {
    box_->SetText(AnsiString(TEdit::EditableChars - 1, 'a'));
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
    box_->end(false);
    TypeKeys(box_, u"bc"_s);
    QCOMPARE(box_->Text(), AnsiString(TEdit::EditableChars - 1, 'a') + "b");
    box_->SetText("x");
    box_->end(false);
    QApplication::clipboard()->setText(QString(TEdit::EditableChars, u'p'));
    box_->paste();
    QCOMPARE(box_->Text(), AnsiString("x"));
    QVERIFY(!box_->ShowsPart());
  }

  void selectsAllWhenTheFocusEntersOtherThanByAClick_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("selectsAll");
    QTest::newRow("from code") << u"code"_s << true;
    QTest::newRow("Tab") << u"tab"_s << true;
    QTest::newRow("Shift+Tab") << u"backtab"_s << true;
    QTest::newRow("mouse click") << u"click"_s << false;
    QTest::newRow("back from another window") << u"window"_s << false;
    QTest::newRow("from code while another window is active") << u"code away"_s << true;
    QTest::newRow("back from a popup") << u"popup"_s << false;
  }
  void selectsAllWhenTheFocusEntersOtherThanByAClick() {
    QFETCH(QString, how);
    QFETCH(bool, selectsAll);
    box_->SetText(
        "\x80"
        "hello");
    if (how == u"code")
      box_->setFocus();
    else if (how == u"tab")
      QTest::keyClick(first_, Qt::Key_Tab);
    else if (how == u"backtab")
      QTest::keyClick(first_, Qt::Key_Backtab, Qt::ShiftModifier);
    else if (how == u"code away")
      GiveFocusFromAnotherWindow();
    else if (how == u"popup")
      ReturnFromPopup();
    else if (how == u"click")
      QTest::mouseClick(box_, Qt::LeftButton, {}, box_->rect().center());
    else
      ReturnFromAnotherWindow();
    QTRY_VERIFY(box_->hasFocus());
    QCOMPARE(box_->selectedText(), selectsAll ? box_->text() : QString());
    QCOMPARE(box_->Text(), AnsiString("\x80"
                                      "hello"));
  }

  // TakeFocus selects what the box holds when it is called; a text set
  // after it, while the window is away, comes back unselected.
  void takeFocusSelectsTheTextOfItsMoment_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("setAfter");
    QTest::addColumn<QString>("selected");
    QTest::newRow("window active") << u"active"_s << false << u"old"_s;
    QTest::newRow("window active, text set after") << u"active"_s << true << QString();
    QTest::newRow("window away") << u"away"_s << false << u"old"_s;
    QTest::newRow("window away, text set after") << u"away"_s << true << QString();
    QTest::newRow("window away, box held the focus") << u"held"_s << false << QString();
  }
  void takeFocusSelectsTheTextOfItsMoment() {
    QFETCH(QString, where);
    QFETCH(bool, setAfter);
    QFETCH(QString, selected);
    box_->SetText("old");
    if (where == u"held") {
      box_->setFocus();
      QTRY_VERIFY(box_->hasFocus());
      box_->end(false);
    }
    QWidget other;
    if (where != u"active") {
      other.show();
      other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    box_->TakeFocus();
    if (setAfter) box_->SetText("new");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(box_->hasFocus());
    QCOMPARE(box_->selectedText(), selected);
    TypeKeys(box_, u"Z"_s);
    const AnsiString shown = setAfter ? "new" : "old";
    QCOMPARE(box_->Text(), selected.isEmpty() ? shown + "Z" : AnsiString("Z"));
  }
};

QTEST_MAIN(TEditTest)
#include "t_edit_test.moc"
