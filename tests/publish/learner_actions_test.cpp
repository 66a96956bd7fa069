// The companion window's practice page and worksheet buttons, and the write
// behind the page button.

#include "publish_app/learner_actions.h"

#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "problem_fixture.h"
#include "publish_app/publish_window.h"
#include "publish_app/worksheet_parts_dialog.h"
#include "ui/window_fonts.h"

namespace {

// A problem the export accepts, used where at least one problem must be published.
ProblemLines Good() { return SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}); }
// A problem with an error, so the export leaves it out: it is the p2 missing from the page.
ProblemLines CutLetters() { return SplitProblem("I am a boy", "I/am/a/boy|", {1}); }

// Returns empty bytes when the file cannot be opened, so comparisons against a missing file see an
// empty array.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Matches by accessible name rather than label, because labels carry mnemonics such as "(&P)". The
// first match is returned, or null when there is none.
QPushButton* ButtonNamed(const QWidget& window, const QString& name) {
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->accessibleName() == name) return button;
  return nullptr;
}

}  // namespace

// QtTest runs every slot on this one object, so dir_ lives for the whole run and files from
// earlier tests remain in it.
class LearnerActionsTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test function and every data row. It is needed because the unreadable-set
  // row points path_ at missing.qvl.
  void init() { path_ = dir_.filePath(QStringLiteral("set.qvl")); }

  void pageHoldsThePublishableProblemsOnly() {
    Write({Good(), CutLetters(), Good()});
    const QString out = dir_.filePath(QStringLiteral("set.html"));
    int published = 0;
    QCOMPARE(ExportPracticePage(path_, out, &published), std::nullopt);
    QCOMPARE(published, 2);
    const QByteArray page = Read(out);
    // Page ids follow each problem's place in the set, so the skipped second problem leaves a gap
    // rather than renumbering p3.
    QVERIFY(page.contains("id=\"p1\""));
    QVERIFY(!page.contains("id=\"p2\""));
    QVERIFY(page.contains("id=\"p3\""));
  }

  void neverWritesOverTheSet() {
    Write({Good()});
    const QByteArray before = Read(path_);
    const QString link = dir_.filePath(QStringLiteral("link.qvl"));
    // A symbolic link to the set, so writing through another name must be refused as well.
    QVERIFY(QFile::link(path_, link));
    for (const QString& out : {path_, link}) {
      const std::optional<QString> failure = ExportPracticePage(path_, out);
      QVERIFY(failure.has_value());
      QCOMPARE(Read(path_), before);
    }
  }

  void writesNothingWithoutAProblemToShow_data() {
    QTest::addColumn<bool>("readable");
    QTest::newRow("unreadable set") << false;
    QTest::newRow("every problem has an error") << true;
  }
  void writesNothingWithoutAProblemToShow() {
    QFETCH(bool, readable);
    if (readable)
      Write({CutLetters()});
    else
      path_ = dir_.filePath(QStringLiteral("missing.qvl"));
    const QString out = dir_.filePath(QStringLiteral("none.html"));
    // Both rows must report a failure and leave no page file behind.
    QVERIFY(ExportPracticePage(path_, out).has_value());
    QVERIFY(!QFile::exists(out));
  }

  void windowOffersBothButtonsOnceASetIsOpen() {
    Write({Good()});
    PublishWindow window;
    window.show();
    QPushButton* page = ButtonNamed(window, QStringLiteral("練習ページを書き出す"));
    QPushButton* sheet = ButtonNamed(window, QStringLiteral("ワークシートの印刷プレビュー"));
    QVERIFY(page != nullptr && sheet != nullptr);
    QCOMPARE(page->text(), QStringLiteral("練習ページ (&P)"));
    // Both buttons stay disabled until a set has been opened.
    QVERIFY(!page->isEnabled() && !sheet->isEnabled());
    window.OpenSet(path_);
    QVERIFY(page->isEnabled() && sheet->isEnabled());
  }

  // The worksheet button asks first, with the sheet alone chosen, so that
  // printing at once never hands the key to the class; the preview then
  // holds the parts chosen, and cancelling shows nothing.
  void worksheetButtonAsksForTheParts_data() {
    QTest::addColumn<QString>("choice");  // the radio button's name, or none to cancel
    QTest::addColumn<QString>("pages");   // the headings seen in the preview
    QTest::newRow("as offered") << QString() << QStringLiteral("sheet");
    QTest::newRow("key") << QStringLiteral("解答だけ") << QStringLiteral("key");
    QTest::newRow("both") << QStringLiteral("問題用紙と解答") << QStringLiteral("sheet+key");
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
    // Queued before the click because the click runs the modal dialog's own event loop and does
    // not return until it closes. The timer fires inside that loop.
    QTimer::singleShot(0, [&] { AnswerPartsDialog(choice, offered, previewPages); });
    ButtonNamed(window, QStringLiteral("ワークシートの印刷プレビュー"))->click();
    // Every row, cancel included, first sees Sheet offered.
    QCOMPARE(offered, std::optional(WorksheetParts::Sheet));
    if (pages.isEmpty()) {
      QCOMPARE(previewPages, -1);
      return;
    }
    // One problem page for the sheet, one for the key.
    QCOMPARE(previewPages, static_cast<int>(pages.split(QLatin1Char('+')).size()));
  }

 private:
  // Answers the parts dialog once it shows, then closes the preview it
  // leads to, noting what was offered and how many pages the preview has.
  static void AnswerPartsDialog(const QString& choice, std::optional<WorksheetParts>& offered,
                                int& previewPages) {
    // Polls every 10 ms until the parts dialog is the active modal widget. The captured references
    // point into the test function, which is still blocked in click() while this runs.
    auto* dialog = qobject_cast<WorksheetPartsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(10, [&] { AnswerPartsDialog(choice, offered, previewPages); });
      return;
    }
    offered = dialog->Parts();
    if (choice == QStringLiteral("-")) {
      dialog->reject();
      return;
    }
    for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
      if (radio->accessibleName() == choice) radio->click();
    // Queued before accept so that it runs inside the print preview's modal loop once that opens.
    QTimer::singleShot(0, [&previewPages] { ClosePreview(previewPages); });
    dialog->accept();
  }

  static void ClosePreview(int& previewPages) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
    // Waits until the preview has laid out at least one page, so pageCount is final when read.
    if (pages == nullptr || pages->pageCount() == 0) {
      QTimer::singleShot(10, [&previewPages] { ClosePreview(previewPages); });
      return;
    }
    previewPages = pages->pageCount();
    preview->reject();
  }

  void Write(const std::vector<ProblemLines>& problems) {
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncation ensures a set written earlier in the shared directory leaves no trailing bytes.
    file.write(FileBytes(SetLines(problems)));
  }

  QTemporaryDir dir_;
  QString path_;
};

// A hand-written main, because the window tests need a QApplication and the window font
// substitutes must be installed before any test builds a window.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallWindowFaceSubstitutes();
  LearnerActionsTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "learner_actions_test.moc"
