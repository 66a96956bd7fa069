/*
 * Widget tests for the main form TForm1. Each test gets a fresh window, built, shown and activated
 * by init and destroyed by cleanup. init sends error boxes into shownErrors and makes both file
 * dialogs cancel at once, so no test blocks on a dialog and each can check which errors appeared.
 * The tests compare every control's place, text, hint, focus policy and visibility with FormTable.
 * They also check accessible names, room for label captions, tab order, access keys, the Ctrl+E
 * and Ctrl+D keys, closing, error handling through TApplication, scroll bars, and scaling of the
 * layout by the font's text height.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "platform/error_box.h"
#include "platform/exceptions.h"
#include "platform/t_application.h"
#include "platform/t_file_dialog.h"
#include "platform/t_label.h"
#include "problems/problem_layout.h"
#include "support/form_controls.h"
#include "support/numbered_set.h"
#include "support/widget_test_main.h"
#include "ui/t_form1.h"
#include "ui/text_height_scaling.h"
#include "ui/window_fonts.h"

namespace {

// The split box's fixed prompt, which Edit13 holds from start-up even while hidden.
const QString kInstruction =
    QStringLiteral(" /を適当な位置に挿入して下さい。最後は | を入れます。");

// The form's controls: place and size, text, hint, whether the Tab key
// stops there, whether the control can take the focus at all, visibility.
struct Expected {
  // Object name of the control, looked up with findChild.
  const char* name;
  // Geometry in the form's own coordinates, compared exactly with QWidget::geometry.
  int x, y, w, h;
  QString text;
  QString hint;
  bool tabStop;
  bool focusable;
  // Visibility right after init has shown the form; Edit13 and Memo1 start hidden.
  bool visible;
};

// One row per control; T and F only shorten the flag columns. Edit8 sits at x = 42, one pixel left
// of its neighbours, and the test expects exactly that.
QList<Expected> FormTable() {
  const bool T = true, F = false;
  return {
      {"Label5", 9, 24, 24, 12, "和文", {}, F, F, T},
      {"Edit2", 43, 14, 492, 23, {}, {}, T, T, T},
      {"Label6", 9, 53, 24, 12, "英文", {}, F, F, T},
      {"Edit3", 43, 42, 492, 23, {}, {}, T, T, T},
      {"Label8", 9, 79, 24, 12, "編集", {}, F, F, T},
      {"Edit13", 43, 70, 492, 23, kInstruction, {}, F, T, F},
      {"Label10", 9, 107, 24, 12, "文頭", {}, F, F, T},
      {"Edit12", 43, 98, 232, 23, {}, {}, T, T, T},
      {"Label7", 9, 135, 18, 12, "1-7", {}, F, F, T},
      {"Edit4", 43, 126, 233, 23, {}, {}, T, T, T},
      {"Edit5", 43, 154, 233, 23, {}, {}, T, T, T},
      {"Edit6", 43, 182, 233, 23, {}, {}, T, T, T},
      {"Edit7", 43, 210, 233, 23, {}, {}, T, T, T},
      {"Edit8", 42, 238, 233, 23, {}, {}, T, T, T},
      {"Edit9", 43, 266, 233, 23, {}, {}, T, T, T},
      {"Edit10", 43, 294, 233, 23, {}, {}, T, T, T},
      {"Label9", 9, 332, 24, 12, "文末", {}, F, F, T},
      {"Edit11", 43, 322, 494, 23, {}, {}, T, T, T},
      {"Label4", 284, 269, 39, 12, "タイトル", {}, F, F, T},
      {"Edit1", 328, 259, 211, 23, {}, {}, F, T, T},
      {"Bevel1", 296, 222, 106, 31, {}, {}, F, F, T},
      {"Label3", 342, 230, 10, 16, "/", {}, F, F, T},
      {"StaticText1", 410, 232, 128, 19, " Quorvel ver 2.0", {}, F, F, T},
      {"SpeedButton2", 296, 111, 72, 26, "編集", "英文を  / で区切ってください。", F, F, T},
      {"SpeedButton1", 381, 111, 72, 26, "切分け", "英文を選択枝に分けます。", F, F, T},
      {"BitBtn10", 465, 111, 72, 26, "移動 (&M)", "この問題をファイルの末尾へ", F, T, T},
      {"BitBtn5", 296, 150, 72, 26, "変更 (&H)", {}, F, T, T},
      {"BitBtn9", 381, 150, 72, 26, "クリア (&K)", "画面消去", T, T, T},
      {"BitBtn6", 465, 150, 72, 26, "追加 (&T)", {}, T, T, T},
      {"BitBtn7", 296, 188, 72, 26, "最後 (&L)", "ファイル末尾の問題を表示", F, T, T},
      {"BitBtn8", 381, 188, 72, 26, "戻る (&B)", {}, F, T, T},
      {"BitBtn4", 465, 188, 72, 26, "進む (&F)", {}, F, T, T},
      {"BitBtn2", 305, 290, 72, 26, "開く (&O)", {}, F, T, T},
      {"BitBtn3", 385, 290, 72, 26, "保存 (&S)", {}, F, T, T},
      {"BitBtn1", 465, 290, 72, 26, "閉じる(&C)", {}, F, T, T},
      {"Memo1", 80, 144, 185, 89, {}, {}, T, T, F},
  };
}

// Text by widget kind, tried as line edit, label, button and plain text edit in that order; any
// other widget gives an empty string.
QString TextOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
  return {};
}

}  // namespace

// Holds the form under test and the error boxes it raised; both are rebuilt for each test
// function.
class FormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;
  // Each error box as "caption|message", emptied by init.
  QStringList shownErrors;

  // Gives null when the form has no such control instead of stopping the test, so layoutAsBuilt
  // can report the missing name.
  QWidget* Control(const char* name) { return form->findChild<QWidget*>(QLatin1String(name)); }

 private slots:
  // The presenter is installed before the form is built, so errors raised while the form is being
  // constructed are recorded too.
  void init() {
    shownErrors.clear();
    SetErrorBoxPresenter([this](const QString& caption, const QString& text) {
      shownErrors << caption + "|" + text;
    });
    form = std::make_unique<TForm1>();
    // The file dialogs answer "cancel" at once.
    form->OpenDialog1().SetRunner([](QFileDialog&) { return 0; });
    form->SaveDialog1().SetRunner([](QFileDialog&) { return 0; });
    // Waiting until the window is exposed and then active lets focus checks such as startUpState's
    // rely on QApplication::focusWidget.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
  // The form is destroyed before the presenter is cleared, so anything it reports while being torn
  // down still lands in this test's list.
  void cleanup() {
    form.reset();
    SetErrorBoxPresenter({});
  }

  // A new form opens on a blank set of 12 lines at CurrentIndex 1 with no file name. All twelve
  // boxes are empty, the split box is hidden with its prompt, both counters read 1, and the focus
  // is on the title box. The window caption carries no version, but the icon text and application
  // title do.
  void startUpState() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Quorvel  "));
    QCOMPARE(form->windowIconText(), QStringLiteral("Quorvel ver1.0"));
    QCOMPARE(TApplication::Title(), QStringLiteral("Quorvel ver1.0"));
    QCOMPARE(form->State().ProblemList->Count(), 12);
    QCOMPARE(form->State().CurrentIndex, 1);
    QVERIFY(form->State().FileName.empty());
    for (int box = 1; box <= 12; ++box) QVERIFY(form->EditText(static_cast<Box>(box)).empty());
    QVERIFY(!Edit(*form, "Edit13")->isVisible());
    QCOMPARE(Edit(*form, "Edit13")->text(), kInstruction);
    QCOMPARE(Label(*form, "Label1")->text(), QStringLiteral("1"));
    QCOMPARE(Label(*form, "Label2")->text(), QStringLiteral("1"));
    // QTRY_COMPARE because the focus may settle only after pending events have run.
    QTRY_COMPARE(QApplication::focusWidget(), Edit(*form, "Edit1"));
    QVERIFY(shownErrors.isEmpty());
  }

  void layoutAsBuilt() {
    // The font must have the design text height; only then are the table's coordinates the
    // unscaled ones compared below.
    QCOMPARE(TextHeightOf(form->font()), DesignTextHeight);
    QCOMPARE(QFontInfo(form->font()).family(), QStringLiteral("VL PGothic"));
    for (const Expected& e : FormTable()) {
      QWidget* w = Control(e.name);
      QVERIFY2(w != nullptr, e.name);
      const QRect g = w->geometry();
      // Exact match: any change to a control's place or size must update the table too.
      QVERIFY2(g == QRect(e.x, e.y, e.w, e.h), e.name);
      // The stand-in face draws each caption within the layout's width.
      if (qobject_cast<QLabel*>(w) != nullptr)
        QVERIFY2(w->fontMetrics().horizontalAdvance(TextOf(w)) <= g.width(), e.name);
      QVERIFY2(TextOf(w) == e.text, e.name);
      QVERIFY2(w->toolTip() == e.hint, e.name);
      // A control may take the focus by click yet not by Tab, as Edit1 and Edit13 do, so the two
      // columns are checked separately.
      QVERIFY2(((w->focusPolicy() & Qt::TabFocus) != 0) == e.tabStop, e.name);
      QVERIFY2((w->focusPolicy() != Qt::NoFocus) == e.focusable, e.name);
      QVERIFY2(w->isVisible() == e.visible, e.name);
    }
    // Counters keep their right edges at x = 340 and x = 393.
    QCOMPARE(Label(*form, "Label1")->x() + Label(*form, "Label1")->width(), 340);
    QCOMPARE(Label(*form, "Label2")->x() + Label(*form, "Label2")->width(), 393);
    // Font sizes are checked in pixels; pixelSize gives -1 for a font sized in points, so these
    // fonts must be set in pixels.
    QCOMPARE(Label(*form, "Label1")->font().pixelSize(), 21);
    QVERIFY(Edit(*form, "Edit2")->font().bold());
    QCOMPARE(Edit(*form, "Edit2")->font().pixelSize(), 15);
    // Label captions are teal and the split prompt green, read from the palette roles the widgets
    // draw with.
    QCOMPARE(Label(*form, "Label5")->palette().color(QPalette::WindowText),
             QColor(0x00, 0x80, 0x80));
    QCOMPARE(Edit(*form, "Edit13")->palette().color(QPalette::Text), QColor(0x00, 0x80, 0x00));
  }

  // Access-key captions lose their ampersand in the accessible name, so "開く (&O)" reads as "開く
  // (O)".
  void accessibleNames_data() {
    // clang-format off
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("title") << "Edit1" << "タイトル";
    QTest::newRow("japanese") << "Edit2" << "和文";
    QTest::newRow("english") << "Edit3" << "英文";
    QTest::newRow("start") << "Edit12" << "文頭";
    QTest::newRow("choice 1") << "Edit4" << "選択枝 1";
    QTest::newRow("choice 7") << "Edit10" << "選択枝 7";
    QTest::newRow("end") << "Edit11" << "文末";
    QTest::newRow("split box") << "Edit13" << "編集";
    QTest::newRow("open") << "BitBtn2" << "開く (O)";
    QTest::newRow("close") << "BitBtn1" << "閉じる(C)";
    QTest::newRow("split") << "SpeedButton1" << "切分け";
    // clang-format on
  }
  void accessibleNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QCOMPARE(form->findChild<QWidget*>(control)->accessibleName(), name);
  }

  // No face draws a label over the control beside it: each keeps its place
  // and shows its whole caption in the room up to its neighbour, the title's
  // "タイトル" and counters of many digits included.
  void labelsStayOffTheirNeighbours_data() {
    QTest::addColumn<QString>("label");
    // An empty caption leaves the label's design text; a non-empty one is set on both counters.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("neighbours");
    QTest::newRow("title") << "Label4" << QString() << QStringList{"Edit1"};
    QTest::newRow("japanese") << "Label5" << QString() << QStringList{"Edit2"};
    QTest::newRow("english") << "Label6" << QString() << QStringList{"Edit3"};
    QTest::newRow("choices") << "Label7" << QString() << QStringList{"Edit4"};
    QTest::newRow("split") << "Label8" << QString() << QStringList{"Edit13"};
    QTest::newRow("end") << "Label9" << QString() << QStringList{"Edit11"};
    QTest::newRow("start") << "Label10" << QString() << QStringList{"Edit12"};
    // Eight digits make the widest counter text tried; Label1 must still stay off the slash and
    // the choice boxes Edit7 and Edit8 beside it.
    QTest::newRow("number") << "Label1"
                            << "16227272" << QStringList{"Label3", "Edit7", "Edit8"};
    QTest::newRow("count") << "Label2"
                           << "16227272" << QStringList{"Label3", "Label1"};
  }
  void labelsStayOffTheirNeighbours() {
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QStringList, neighbours);
    // The geometry is taken before any caption is set, so the checks below compare the label with
    // its designed place.
    auto* shown = form->findChild<TLabel*>(label);
    const QRect designed = shown->geometry();
    if (!caption.isEmpty()) {
      // Both counters take the caption in either counter row, so each row also sees the other
      // counter at its widest.
      form->SetCounterCaption(Counter::ProblemNumber, caption);
      form->SetCounterCaption(Counter::ProblemCount, caption);
    }
    const QRect g = shown->geometry();
    for (const QString& neighbour : neighbours)
      QVERIFY2(!g.intersects(Control(neighbour.toLatin1())->geometry()), qPrintable(neighbour));
    // The whole caption must fit the label's width, measured with the label's own font.
    QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= g.width());
    QCOMPARE(g.y(), designed.y());
    // Right-aligned labels, here the counters, grow leftwards: the right edge stays put and the
    // label stays within Bevel1 with 2 pixels to spare on each side. Other labels keep their left
    // edge.
    if (shown->alignment() & Qt::AlignRight) {
      QCOMPARE(g.right(), designed.right());
      QVERIFY(FormControl(*form, "Bevel1")->geometry().adjusted(2, 2, -2, -2).contains(g));
    } else {
      QCOMPARE(g.x(), designed.x());
    }
  }

  // With "123" the count label widens leftwards past x = 356 while its right edge stays at 393.
  void counterGrowsToTheLeft() {
    form->SetCounterCaption(Counter::ProblemCount, QStringLiteral("123"));
    QCOMPARE(Label(*form, "Label2")->x() + Label(*form, "Label2")->width(), 393);
    QVERIFY(Label(*form, "Label2")->x() < 356);
  }

  // Tab visits the entry boxes in reading order, then 追加 and クリア, and wraps to Edit2; Edit1 and
  // the buttons with no tab stop are passed by.
  void tabOrderCycles() {
    const QList<QWidget*> order = {
        Edit(*form, "Edit2"),     Edit(*form, "Edit3"),  Edit(*form, "Edit12"),
        Edit(*form, "Edit4"),     Edit(*form, "Edit5"),  Edit(*form, "Edit6"),
        Edit(*form, "Edit7"),     Edit(*form, "Edit8"),  Edit(*form, "Edit9"),
        Edit(*form, "Edit10"),    Edit(*form, "Edit11"), Button(*form, "BitBtn6"),
        Button(*form, "BitBtn9"), Edit(*form, "Edit2")};
    Button(*form, "SpeedButton2")->click();  // the split box is shown: Tab still passes it by
    // Edit1 takes the focus but is no tab stop, so the first Tab goes to Edit2.
    Edit(*form, "Edit1")->setFocus();
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // Shift+Tab from the wrapped Edit2 goes back to クリア, the last stop in the cycle.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Button(*form, "BitBtn9"));
  }

  // Each button with the letter marked by & in its caption.
  void accessKeysPressTheirButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<char>("key");
    QTest::newRow("open") << "BitBtn2" << 'O';
    QTest::newRow("save") << "BitBtn3" << 'S';
    QTest::newRow("forward") << "BitBtn4" << 'F';
    QTest::newRow("back") << "BitBtn8" << 'B';
    QTest::newRow("last") << "BitBtn7" << 'L';
    QTest::newRow("change") << "BitBtn5" << 'H';
    QTest::newRow("add") << "BitBtn6" << 'T';
    QTest::newRow("clear") << "BitBtn9" << 'K';
    QTest::newRow("move") << "BitBtn10" << 'M';
  }
  void accessKeysPressTheirButton() {
    QFETCH(QString, button);
    QFETCH(char, key);
    auto* target = form->findChild<QAbstractButton*>(button);
    // Counts the target's clicks across the three presses below; only the first and third should
    // press it.
    QSignalSpy clicked(target, &QAbstractButton::clicked);
    // Alt with the letter from an edit box: pressed, and the focus stays.
    Edit(*form, "Edit3")->setFocus();
    QTest::keyClick(Edit(*form, "Edit3"), key, Qt::AltModifier);
    // QTRY_COMPARE allows for a click delivered through the event loop instead of at once.
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(QApplication::focusWidget(), Edit(*form, "Edit3"));
    // The plain letter in an edit box is text, not a key.
    Edit(*form, "Edit3")->clear();
    // key + ('a' - 'A') is the lower-case letter, e.g. 'O' + 32 = 'o'.
    QTest::keyClick(Edit(*form, "Edit3"), static_cast<char>(key + ('a' - 'A')));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(Edit(*form, "Edit3")->text(), QString(QChar(key + ('a' - 'A'))));
    // While a button has the focus the plain letter is enough.
    Button(*form, "BitBtn6")->setFocus();
    // With BitBtn6 focused, the lower-case letter presses the target button; in the add row the
    // target is BitBtn6 itself.
    QTest::keyClick(Button(*form, "BitBtn6"), static_cast<char>(key + ('a' - 'A')));
    QTRY_COMPARE(clicked.count(), 2);
    // The file dialogs cancel at once and the other commands run on the blank set, so no press may
    // raise an error box.
    QVERIFY(shownErrors.isEmpty());
  }

  // Ctrl+E presses "編集" and Ctrl+D "切分け" wherever the focus is; the
  // buttons themselves still never take the focus.
  void speedButtonKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("title") << "Edit1";
    QTest::newRow("english") << "Edit3";
    QTest::newRow("choice 7") << "Edit10";
    QTest::newRow("end") << "Edit11";
    QTest::newRow("add button") << "BitBtn6";
  }
  void speedButtonKeys() {
    QFETCH(QString, from);
    QWidget* start = Control(from.toLatin1());
    // With "I / am / boy |" in the English box, 編集 copies the text into the split box. 切分け then
    // cuts it at the slashes: "I " becomes the sentence start, "am " the first choice and " boy "
    // the end, and the title is left alone.
    form->SetEditText(Box::English, "I / am / boy |");
    form->SetEditText(Box::Title, "title");
    start->setFocus();
    QTest::keyClick(start, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(Edit(*form, "Edit13")->isVisible());
    QCOMPARE(Edit(*form, "Edit13")->text(), QStringLiteral("I / am / boy |"));
    QCOMPARE(QApplication::focusWidget(), Edit(*form, "Edit13"));

    start->setFocus();
    QTest::keyClick(start, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(form->EditText(Box::SentenceStart), AnsiString("I "));
    QCOMPARE(form->EditText(Box::SentenceEnd), AnsiString(" boy "));
    QCOMPARE(form->EditText(Box::Choice1), AnsiString("am "));
    QCOMPARE(form->EditText(Box::Title), AnsiString("title"));
    // Ctrl+E moved the focus to the split box, but after Ctrl+D it is back where the keys were
    // pressed.
    QCOMPARE(QApplication::focusWidget(), start);
    QVERIFY(shownErrors.isEmpty());
  }

  void speedButtonsDescribeTheirKeys_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("description");
    QTest::newRow("edit") << "SpeedButton2"
                          << "英文を  / で区切ってください。 Ctrl+E";
    QTest::newRow("split") << "SpeedButton1"
                           << "英文を選択枝に分けます。 Ctrl+D";
  }
  void speedButtonsDescribeTheirKeys() {
    QFETCH(QString, button);
    QFETCH(QString, description);
    // The hint text with the key appended after one space.
    QCOMPARE(Control(button.toLatin1())->accessibleDescription(), description);
  }

  // Return and Escape in an edit box press neither button; Return on a focused button presses only
  // that button.
  void noDefaultOrCancelButton() {
    QSignalSpy add(Button(*form, "BitBtn6"), &QAbstractButton::clicked);
    QSignalSpy clear(Button(*form, "BitBtn9"), &QAbstractButton::clicked);
    Edit(*form, "Edit2")->setFocus();
    QTest::keyClick(Edit(*form, "Edit2"), Qt::Key_Return);
    QTest::keyClick(Edit(*form, "Edit2"), Qt::Key_Escape);
    QCOMPARE(add.count() + clear.count(), 0);
    Button(*form, "BitBtn9")->setFocus();
    QTest::keyClick(Button(*form, "BitBtn9"), Qt::Key_Return);
    QTRY_COMPARE(clear.count(), 1);
    QCOMPARE(add.count(), 0);
  }

  // Alt+C presses 閉じる, which hides the form and drops ProblemList; later clicks must neither touch
  // the freed set nor raise an error.
  void altCClosesAndFreesTheSet() {
    Edit(*form, "Edit2")->setFocus();
    QTest::keyClick(Edit(*form, "Edit2"), 'C', Qt::AltModifier);
    QTRY_VERIFY(!form->isVisible());
    QVERIFY(!form->State().ProblemList);
    // A click that arrives after the set was freed runs no command.
    Button(*form, "BitBtn4")->click();
    Button(*form, "BitBtn6")->click();
    QVERIFY(shownErrors.isEmpty());
  }

  // Each exception that reaches TApplication, whether thrown into Dispatch or out of an event
  // handler, becomes exactly one error box. The box is captioned with the application title, and
  // the window keeps working afterwards.
  void handlerExceptionReachesErrorBoxAndProgramGoesOn() {
    // A handler that fails through the dispatch point.
    TApplication::Dispatch([] { throw EFOpenError(QStringLiteral("/nowhere/x.qvl")); });
    // The open error names the path it could not open.
    QCOMPARE(shownErrors, QStringList{"Quorvel ver1.0|ﾌｧｲﾙ /nowhere/x.qvl は開けません."});
    TApplication::Dispatch([] { throw std::bad_alloc(); });
    QCOMPARE(shownErrors.size(), 2);
    QCOMPARE(shownErrors.last(), QStringLiteral("Quorvel ver1.0|メモリが足りません."));
    // An exception out of an ordinary event handler is caught at notify.
    struct Thrower : QObject {
      bool event(QEvent*) override { throw EStringListError(44); }
    } thrower;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&thrower, &event);
    // The list error shows the bad index, 44, in parentheses.
    QCOMPARE(shownErrors.last(),
             QStringLiteral("Quorvel ver1.0|ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (44)"));
    // And the window still works: on a set of two problems, "進む" shows
    // the second.
    form->State() = NumberedSet(1 + 2 * RecordLines, 1);
    Button(*form, "BitBtn4")->click();
    // 進む moves CurrentIndex by one record, so the Japanese box now shows "L12" and Label1 reads 2.
    QCOMPARE(form->State().CurrentIndex, 1 + RecordLines);
    QCOMPARE(Label(*form, "Label1")->text(), QStringLiteral("2"));
    QCOMPARE(form->EditText(SlotBox(SlotJapanese)), AnsiString("L12"));
    // No new error box: the count is still the three from above.
    QCOMPARE(shownErrors.size(), 3);
  }

  // When the window is smaller than its controls, ScrollBox scrolls them without moving or
  // resizing any of them. At 800 by 600 no horizontal scrolling is left.
  void scrollBarsWhenSmallerThanControls() {
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ScrollBox"));
    QVERIFY(scroll != nullptr);
    form->resize(300, 200);
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QCOMPARE(Edit(*form, "Edit2")->geometry(), QRect(43, 14, 492, 23));
    form->resize(800, 600);
    QTRY_COMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(Edit(*form, "Edit11")->geometry(), QRect(43, 322, 494, 23));
  }

  // With a face whose text height is 13 the whole layout grows by 13 / 12.
  void textHeightRuleScalesTheLayout() {
    // The form is rebuilt under another face; the default substitutes go back right after
    // construction, so only this form is scaled.
    form.reset();
    InstallWindowFaceSubstitutes({QStringLiteral("IPAPGothic")});
    auto scaled = std::make_unique<TForm1>();
    InstallWindowFaceSubstitutes();
    QCOMPARE(TextHeightOf(scaled->font()), 13);
    // Each value is multiplied by 13/12: 43 gives 46.6, which rounds to 47, and 23 gives 24.9,
    // which rounds to 25.
    QCOMPARE(Edit(*scaled, "Edit2")->geometry(), QRect(47, 15, 533, 25));
    QCOMPARE(Button(*scaled, "BitBtn1")->geometry(), QRect(504, 314, 78, 28));
    QCOMPARE(scaled->size(), QSize(599, 382));
  }

  // ScaleByTextHeight(v, h) is v * h / 12 rounded half away from zero: 6 * 13 / 12 = 6.5 gives 7,
  // 492 * 11 / 12 = 451, and 72 * 24 / 12 = 144.
  void scaleByTextHeight_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scaled");
    QTest::newRow("same height") << 43 << 12 << 43;
    QTest::newRow("13: rounds up") << 43 << 13 << 47;
    QTest::newRow("13: exact half rounds away") << 6 << 13 << 7;
    QTest::newRow("11: shrinks") << 492 << 11 << 451;
    QTest::newRow("24: doubles") << 72 << 24 << 144;
  }
  void scaleByTextHeight() {
    QFETCH(int, value);
    QFETCH(int, height);
    QFETCH(int, scaled);
    QCOMPARE(ScaleByTextHeight(value, height), scaled);
  }
};

// Runs the tests under the program's own application object and set-up, which the fonts and error
// boxes checked above come from.
QUORVEL_UI_TEST_MAIN(FormTest)
#include "form_test.moc"
