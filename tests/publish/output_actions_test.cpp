// The companion window's output buttons: one shape for every output, the
// same plan and safe write as the command line, and a message box that
// says what was left out and why.

#include "publish_app/window/output_actions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "problem_fixture.h"
#include "publish_app/messages/message_language.h"
#include "publish_app/window/page_options_dialog.h"
#include "publish_app/window/publish_window.h"
#include "publish_app/window/worksheet_parts_dialog.h"
#include "ui/window_fonts.h"

namespace {

ProblemLines Good() { return SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}); }
ProblemLines CutLetters() { return SplitProblem("I am a boy", "I/am/a/boy|", {1}); }

// Returns empty bytes when the file cannot be opened, so a missing output compares as empty
// instead of stopping the test here.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Matches on the accessible name, not the shown text, which carries a mnemonic such as "(&P)"; the
// first match wins and null comes back when none matches, so callers check before using it.
QPushButton* ButtonNamed(const QWidget& window, const QString& name) {
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->accessibleName() == name) return button;
  return nullptr;
}

}  // namespace

// All tests share one temporary directory, created with the object and kept until the end. Each
// test writes its own set into path_ first, and files one test leaves behind stay there for the
// tests after it.
class OutputActionsTest : public QObject {
  Q_OBJECT
 private slots:
  // The texts read here are the Japanese the window shows.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

  // Reset on each test because the unreadable row of writesNothingWithoutAProblemToShow points
  // path_ at a file that does not exist.
  void init() { path_ = dir_.filePath(QStringLiteral("set.qvl")); }
  // Clears the save-dialog runner so one test's answer is never given to a later test's dialog.
  void cleanup() { SetSaveDialogRunner({}); }

  // Three problems with the middle one cut: two are written and one is left out. Ids p1 and p3
  // keep the set's numbering, so p2 is missing and nothing is renumbered.
  void pageHoldsThePublishableProblemsOnly() {
    Write({Good(), CutLetters(), Good()});
    const QString out = dir_.filePath(QStringLiteral("set.html"));
    const OutputResult result = WriteOutputFor(path_, out, OutputTypeOf(OutputKind::Page));
    QVERIFY2(result.Written(), qPrintable(result.failure));
    QCOMPARE(result.written, 2);
    QCOMPARE(result.leftOut, 1);
    const QByteArray page = Read(out);
    QVERIFY(page.contains("id=\"p1\""));
    QVERIFY(!page.contains("id=\"p2\""));
    QVERIFY(page.contains("id=\"p3\""));
  }

  // Every output type is tried against both the set's own path and a symbolic link to it. Each try
  // must report no write and leave the set's bytes exactly as they were.
  void neverWritesOverTheSet() {
    Write({Good()});
    const QByteArray before = Read(path_);
    const QString link = dir_.filePath(QStringLiteral("link.qvl"));
    QVERIFY(QFile::link(path_, link));
    for (const OutputType& type : OutputTypes())
      for (const QString& out : {path_, link}) {
        QVERIFY(!WriteOutputFor(path_, out, type).Written());
        QCOMPARE(Read(path_), before);
      }
  }

  // Two ways to have nothing to show. A set that cannot be read fails with the system's reason. A
  // set whose only problem has an error fails with the window's own sentence.
  void writesNothingWithoutAProblemToShow_data() {
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("failure");
    QTest::newRow("unreadable set") << false << "No such file or directory";
    QTest::newRow("every problem has an error") << true << "書き出せる問題がありません";
  }
  void writesNothingWithoutAProblemToShow() {
    QFETCH(bool, readable);
    QFETCH(QString, failure);
    if (readable)
      Write({CutLetters()});
    else
      path_ = dir_.filePath(QStringLiteral("missing.qvl"));
    const QString out = dir_.filePath(QStringLiteral("none.xml"));
    const OutputResult result = WriteOutputFor(path_, out, OutputTypeOf(OutputKind::Moodle));
    // In both rows no output file may appear, and the summary is the failure followed by one fixed
    // closing sentence.
    QCOMPARE(result.failure, failure);
    QVERIFY(!QFile::exists(out));
    QCOMPARE(OutputSummary(result, out), failure + QStringLiteral("。書き出していません。"));
  }

  // The button itself: the dialog proposes the set's name with the
  // output's extension, and the box warns of what was left out.
  void buttonSaysWhatWasLeftOut() {
    Write({Good(), CutLetters()});
    QString proposed;
    // The runner is handed the save dialog, and its return is taken as the dialog's result. Here
    // it notes the first file the dialog proposes and accepts it.
    SetSaveDialogRunner([&proposed](QFileDialog& dialog) {
      proposed = dialog.selectedFiles().value(0);
      return int(QDialog::Accepted);
    });
    QWidget window;
    RunOutputAction(&window, path_, OutputTypeOf(OutputKind::Qti));
    // The proposal is the set's name with the QTI extension: set.qvl becomes set.zip, in the set's
    // own folder.
    QCOMPARE(proposed, dir_.filePath(QStringLiteral("set.zip")));
    QVERIFY(QFile::exists(proposed));
    // The result box is looked up by object name among the window's children, so the action must
    // parent it to the window and leave it open. The test closes it at the end.
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("outputResult"));
    QVERIFY(box != nullptr);
    // A warning, not information, because one of the two problems was left out.
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(
        box->text(),
        QStringLiteral("1 問を %1 に書き出しました。\n1 問は書き出していません（詳細を参照）。")
            .arg(proposed));
    // The detail names problem 2, the CutLetters one and second in the set, with its error. It
    // then ends by saying the problem is not written.
    QVERIFY2(
        box->detailedText().startsWith(QStringLiteral("問題 2: エラー［組み立て不可 rebuild］")),
        qPrintable(box->detailedText()));
    QVERIFY(box->detailedText().endsWith(QStringLiteral("（書き出しません）")));
    box->close();
  }

  // A rejected save dialog writes no file and shows no result box at all.
  void cancelledDialogWritesNothing() {
    Write({Good()});
    SetSaveDialogRunner([](QFileDialog&) { return int(QDialog::Rejected); });
    QWidget window;
    RunOutputAction(&window, path_, OutputTypeOf(OutputKind::Moodle));
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("set.xml"))));
    QVERIFY(window.findChild<QMessageBox*>() == nullptr);
  }

  // All four buttons exist and are disabled before a set is open. Opening the set enables every
  // one of them.
  void windowOffersOneButtonPerOutput() {
    Write({Good()});
    PublishWindow window;
    window.show();
    const QStringList names{"練習ページを書き出す", "ワークシートの印刷プレビュー",
                            "QTI 3.0 パッケージに書き出す", "Moodle XML に書き出す"};
    for (const QString& name : names) {
      QPushButton* button = ButtonNamed(window, name);
      QVERIFY2(button != nullptr, qPrintable(name));
      QVERIFY(!button->isEnabled());
    }
    // The shown text differs from the accessible name and carries the P shortcut.
    QCOMPARE(ButtonNamed(window, names[0])->text(), QStringLiteral("練習ページ (&P)"));
    window.OpenSet(path_);
    for (const QString& name : names) QVERIFY(ButtonNamed(window, name)->isEnabled());
  }

  // The worksheet button asks first, with the sheet alone chosen, so that
  // printing at once never hands the key to the class; the preview then
  // holds the parts chosen, and cancelling shows nothing.
  void worksheetButtonAsksForTheParts_data() {
    QTest::addColumn<QString>("choice");  // the radio button's name, or none to cancel
    QTest::addColumn<QString>("pages");   // the headings seen in the preview
    // An empty choice matches no radio button, so the part offered first is kept.
    QTest::newRow("as offered") << QString() << QStringLiteral("sheet");
    QTest::newRow("key") << QStringLiteral("解答だけ") << QStringLiteral("key");
    QTest::newRow("both") << QStringLiteral("問題用紙と解答") << QStringLiteral("sheet+key");
    // "-" makes the answerer cancel; an empty pages value means no preview was reached.
    QTest::newRow("cancelled") << QStringLiteral("-") << QString();
  }
  void worksheetButtonAsksForTheParts() {
    QFETCH(QString, choice);
    QFETCH(QString, pages);
    Write({Good(), Good()});
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    std::optional<WorksheetParts> offered;
    int previewPages = -1;
    // Queued before the click, because the click runs the dialog's modal loop and only that loop
    // can fire the timer. The answerer keeps retrying until the dialog is up.
    QTimer::singleShot(0, [&] { AnswerPartsDialog(choice, offered, previewPages); });
    ButtonNamed(window, QStringLiteral("ワークシートの印刷プレビュー"))->click();
    // Each row, the cancelled one included, checks that the dialog first offered the sheet alone.
    QCOMPARE(offered, std::optional(WorksheetParts::Sheet));
    // previewPages keeps its starting -1 only if ClosePreview never ran.
    if (pages.isEmpty()) {
      QCOMPARE(previewPages, -1);
      return;
    }
    // One problem page for the sheet, one for the key.
    QCOMPARE(previewPages, static_cast<int>(pages.split(QLatin1Char('+')).size()));
  }

  // The page button asks what the page offers before where to save it,
  // as the command's options do; the next time it starts from the choices
  // made; cancelled, it asks nothing more and writes nothing.
  void pageButtonAsksForTheOptions() {
    Write({Good(), Good()});
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    const QString out = dir_.filePath(QStringLiteral("set.html"));
    int saveDialogs = 0;
    SetSaveDialogRunner([&saveDialogs](QFileDialog&) {
      ++saveDialogs;
      return int(QDialog::Accepted);
    });
    // The save runner counts how often a save dialog is asked for, and the file lands at set.html
    // beside the set.
    QPushButton* button = ButtonNamed(window, QStringLiteral("練習ページを書き出す"));
    QStringList offered;
    // Queues the page-dialog answerer, clicks, then closes the result box if one was shown. toggle
    // and accept are copied into the timer's lambda because the press call ends before the timer
    // fires.
    auto press = [&](const QStringList& toggle, bool accept) {
      QTimer::singleShot(0, [&, toggle, accept] { AnswerPageDialog(toggle, accept, offered); });
      button->click();
      if (auto* box = window.findChild<QMessageBox*>(QStringLiteral("outputResult"))) box->close();
    };
    // The first press turns the answer button off and shuffling on. Before it toggles anything,
    // the dialog shows the answer and hint buttons checked.
    press({QStringLiteral("答えを見るボタン"), QStringLiteral("開くたびに選択肢を並べ替える")},
          true);
    QCOMPARE(offered, (QStringList{"答えを見るボタン", "ヒントボタン"}));
    QCOMPARE(saveDialogs, 1);
    const QByteArray page = Read(out);
    // The chosen options appear in the page as a JSON object closing a script element. Hints were
    // left on, so no noHints key may appear.
    QVERIFY(page.contains("\"noAnswer\":true,\"shuffle\":true}</script>"));
    QVERIFY(!page.contains("\"noHints\":true"));

    // The first output is removed, so a file found after the second press could only come from
    // that press.
    QVERIFY(QFile::remove(out));
    press({}, false);
    // The second dialog starts from the first press's choices: answer off, hints and shuffling on.
    // Cancelling it means no second save dialog and no file.
    QCOMPARE(offered, (QStringList{"ヒントボタン", "開くたびに選択肢を並べ替える"}));
    QCOMPARE(saveDialogs, 1);
    QVERIFY(!QFile::exists(out));
  }

  // The dialog offers what the worksheet command's options offer.
  void worksheetDialogOffersTheLayouts_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<int>("versions");
    QTest::addColumn<QString>("options");
    // Combo indexes for layout, labels and versions. The expected text is "layout label
    // [positions] variants", or empty when the preview button must stay disabled.
    QTest::newRow("as offered") << 0 << 0 << QString() << 0 << QStringLiteral("drill 1 [] 1");
    // Positions typed as "4, 2" are read back in order as [2,4].
    QTest::newRow("test, ア, 2,4")
        << 1 << 3 << QStringLiteral("4, 2") << 0 << QStringLiteral("test ア [2,4] 1");
    QTest::newRow("test, two versions")
        << 1 << 4 << QString() << 1 << QStringLiteral("test ① [] 2");
    // The cards layout ignores both the positions and the versions chosen.
    QTest::newRow("cards take no positions")
        << 2 << 0 << QStringLiteral("2") << 3 << QStringLiteral("cards 1 [] 1");
    // With position 9 typed, the preview button stays disabled and there are no options to read.
    QTest::newRow("no positions") << 1 << 0 << QStringLiteral("9") << 0 << QString();
  }
  void worksheetDialogOffersTheLayouts() {
    QFETCH(int, layout);
    QFETCH(int, labels);
    QFETCH(QString, ask);
    QFETCH(int, versions);
    QFETCH(QString, options);
    WorksheetPartsDialog dialog;
    // Finds any widget by accessible name and returns null when none has it; the explicit cast
    // gives both returns one type.
    const auto named = [&](const QString& name) {
      for (QWidget* field : dialog.findChildren<QWidget*>())
        if (field->accessibleName() == name) return field;
      return static_cast<QWidget*>(nullptr);
    };
    qobject_cast<QComboBox*>(named(QStringLiteral("形式")))->setCurrentIndex(layout);
    qobject_cast<QComboBox*>(named(QStringLiteral("選択肢の記号")))->setCurrentIndex(labels);
    qobject_cast<QLineEdit*>(named(QStringLiteral("記号で答える位置")))->setText(ask);
    qobject_cast<QComboBox*>(named(QStringLiteral("版")))->setCurrentIndex(versions);
    QPushButton* preview = qobject_cast<QPushButton*>(named(QStringLiteral("印刷プレビュー")));
    // The preview button is enabled exactly when the row expects options.
    QCOMPARE(preview->isEnabled(), !options.isEmpty());
    if (options.isEmpty()) return;
    const WorksheetOptions chosen = dialog.Options();
    QStringList positions;
    for (int position : chosen.ask) positions << QString::number(position);
    // Cards is checked first, since a cards sheet reads "cards" whatever layout value it holds.
    const QString layoutName = chosen.cards                             ? QStringLiteral("cards")
                               : chosen.layout == WorksheetLayout::Test ? QStringLiteral("test")
                                                                        : QStringLiteral("drill");
    // For example, test layout, the labels at index 3, and positions "4, 2" with one version give
    // "test ア [2,4] 1".
    QCOMPARE(QStringLiteral("%1 %2 [%3] %4")
                 .arg(layoutName, ChoiceLabel(chosen.labels, 0), positions.join(QLatin1Char(',')))
                 .arg(chosen.variants),
             options);
    // The instruction box shows the line the sheet prints unless one is typed.
    QCOMPARE(qobject_cast<QLineEdit*>(named(QStringLiteral("指示文")))->placeholderText(),
             WorksheetInstruction(chosen));
  }

 private:
  // Answers the page's dialog once it shows: notes the boxes checked, then
  // toggles the named ones and accepts, or cancels.
  static void AnswerPageDialog(const QStringList& toggle, bool accept, QStringList& offered) {
    // Polls every 10 ms until the page dialog is the active modal widget. The retry copies toggle
    // and accept, because the caller's copies are gone once this call returns.
    auto* dialog = qobject_cast<PageOptionsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(10, [=, &offered] { AnswerPageDialog(toggle, accept, offered); });
      return;
    }
    // Notes the boxes checked before any toggling, i.e. what the dialog offered.
    offered.clear();
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
      if (box->isChecked()) offered << box->accessibleName();
      // Clicking rather than setChecked sends the same signals a user's click would.
      if (toggle.contains(box->accessibleName())) box->click();
    }
    if (accept)
      dialog->accept();
    else
      dialog->reject();
  }

  // Answers the parts dialog once it shows, then closes the preview it
  // leads to, noting what was offered and how many pages the preview has.
  static void AnswerPartsDialog(const QString& choice, std::optional<WorksheetParts>& offered,
                                int& previewPages) {
    auto* dialog = qobject_cast<WorksheetPartsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(10, [&] { AnswerPartsDialog(choice, offered, previewPages); });
      return;
    }
    // Parts are read before anything is clicked, so they are what the dialog offered.
    offered = dialog->Parts();
    if (choice == QStringLiteral("-")) {
      dialog->reject();
      return;
    }
    for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
      if (radio->accessibleName() == choice) radio->click();
    // Queued before accept, so it can run inside the preview's modal loop that follows.
    QTimer::singleShot(0, [&previewPages] { ClosePreview(previewPages); });
    dialog->accept();
  }

  // Polls until the preview dialog is modal and its preview widget has laid out at least one page.
  // It then notes the page count and rejects the preview.
  static void ClosePreview(int& previewPages) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
    if (pages == nullptr || pages->pageCount() == 0) {
      QTimer::singleShot(10, [&previewPages] { ClosePreview(previewPages); });
      return;
    }
    previewPages = pages->pageCount();
    preview->reject();
  }

  // Truncates and writes the set's bytes. A failed QVERIFY here returns from this helper only,
  // though QtTest still records the failure.
  void Write(const std::vector<ProblemLines>& problems) {
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(FileBytes(SetLines(problems)));
  }

  QTemporaryDir dir_;
  QString path_;
};

// Widgets need a QApplication, not the core application that QTEST_MAIN-style macros without a GUI
// would create.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallWindowFaceSubstitutes();
  // The worksheet dialog keeps its choices: in a folder of the test's own.
  QTemporaryDir settings;
  // Points user-scope INI settings at the test's own temporary folder, which is removed when main
  // returns.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  OutputActionsTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "output_actions_test.moc"
