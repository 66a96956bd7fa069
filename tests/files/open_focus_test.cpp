// Where the open command leaves the focus and the selection in the title
// box: a file of 12 lines or more puts its title into the box before the
// box takes the focus, so the new title is selected and typing replaces
// it; a shorter file is brought up to 12 lines first, the box takes the
// focus while it still shows the previous title, and the new title comes
// in afterwards, unselected, so typing adds to it. The same whether the
// window stays active through the dialog or is away until it closes.

#include <QAbstractItemView>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/t_file_dialog.h"
#include "support/file_test_support.h"
#include "support/form_controls.h"
#include "support/widget_test_main.h"
#include "ui/t_form1.h"

using namespace filetest;

namespace {

QByteArray SetOfLines(const QByteArray& title, int lines) {
  QByteArray bytes = title + "\r\n";
  for (int i = 1; i < lines; ++i) bytes += "line " + QByteArray::number(i) + "\r\n";
  return bytes;
}

}  // namespace

class OpenFocusTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<TForm1> form_;

  // Presses "開く" and picks `path`; with `away`, another window is active
  // from the moment the dialog shows until after the command has ended,
  // as a window manager has it.
  void Open(const QString& path, bool away) {
    QWidget other;
    form_->OpenDialog1().SetRunner([&](QFileDialog& qt) {
      if (away) {
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other)) return int(QDialog::Rejected);
      }
      for (auto* view : qt.findChildren<QAbstractItemView*>())
        if (view->selectionModel() != nullptr) view->selectionModel()->clear();
      qt.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
      return int(QDialog::Accepted);
    });
    Button(*form_, "BitBtn2")->click();
    form_->OpenDialog1().SetRunner({});
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    WriteBytes(dir_.filePath("old.qvl"), SetOfLines("old title", 23));
    Open(dir_.filePath("old.qvl"), false);
    QCOMPARE(Edit(*form_, "Edit1")->text(), u"old title"_qs);
  }
  void cleanup() { form_.reset(); }

  void newTitleSelectedOnlyFromTwelveLines_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("away");
    QTest::addColumn<QString>("typed");
    QTest::newRow("5 lines, window away") << 5 << true << u"new titleZ"_qs;
    QTest::newRow("5 lines, window active") << 5 << false << u"new titleZ"_qs;
    QTest::newRow("1 line, window away") << 1 << true << u"new titleZ"_qs;
    QTest::newRow("11 lines, window away") << 11 << true << u"new titleZ"_qs;
    QTest::newRow("12 lines, window away") << 12 << true << u"Z"_qs;
    QTest::newRow("12 lines, window active") << 12 << false << u"Z"_qs;
    QTest::newRow("23 lines, window away") << 23 << true << u"Z"_qs;
  }
  void newTitleSelectedOnlyFromTwelveLines() {
    QFETCH(int, lines);
    QFETCH(bool, away);
    QFETCH(QString, typed);
    QLineEdit* title = Edit(*form_, "Edit1");
    // The focus elsewhere, as after a click into the Japanese box.
    Edit(*form_, "Edit2")->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(Edit(*form_, "Edit2")->hasFocus());

    WriteBytes(dir_.filePath("new.qvl"), SetOfLines("new title", lines));
    Open(dir_.filePath("new.qvl"), away);
    QTRY_VERIFY(title->hasFocus());
    QCOMPARE(title->text(), u"new title"_qs);
    QCOMPARE(title->selectedText(), typed == u"Z"_qs ? u"new title"_qs : QString());
    QTest::keyClicks(title, u"Z"_qs);
    QCOMPARE(title->text(), typed);
  }
};

QUORVEL_UI_TEST_MAIN(OpenFocusTest)
#include "open_focus_test.moc"
