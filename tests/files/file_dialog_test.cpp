/*
 * Tests the TOpenDialog and TSaveDialog wrappers over QFileDialog, each set up by MakeDialog with
 * the application's filters and default extension. Some tests replace the modal run through
 * SetRunner, so they can read the dialog's combo without showing it. Others drive the real dialog
 * through WhenFileDialogShows by typing a name and confirming or cancelling. The checks cover the
 * filter entries as shown, the conversion of the pipe-separated filter by NameFilters, the default
 * extension, a 1-based FilterIndex that is kept only after a confirmed run, the proposed name, and
 * a cancel that keeps FileName.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "platform/t_file_dialog.h"
#include "support/file_dialog_driver.h"
#include "support/file_test_support.h"
#include "support/widget_test_main.h"
#include "ui/file_filters.h"

using namespace filetest;

namespace {

const QString kOpenFilter = QString::fromUtf16(OpenDialogFilter);
const QString kSaveFilter = QString::fromUtf16(SaveDialogFilter);

// Both dialogs are made the same way and differ only in class and filter, so each test can run for
// both through the "save" column.
std::unique_ptr<TFileDialog> MakeDialog(bool save) {
  std::unique_ptr<TFileDialog> dialog;
  if (save)
    dialog = std::make_unique<TSaveDialog>();
  else
    dialog = std::make_unique<TOpenDialog>();
  dialog->SetFilter(save ? kSaveFilter : kOpenFilter);
  dialog->SetDefaultExt(QString::fromUtf16(ProblemFileExt));
  return dialog;
}

// Reads the entries of the file type combo as the user sees them, in order.
QStringList ComboTexts(QFileDialog& dialog) {
  QStringList texts;
  QComboBox* combo = FileTypeCombo(dialog);
  for (int i = 0; i < combo->count(); ++i) texts.append(combo->itemText(i));
  return texts;
}

}  // namespace

class FileDialogTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void bothDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
  }

  void filterEntriesShowAsGiven_data() { bothDialogs_data(); }
  void filterEntriesShowAsGiven() {
    QFETCH(bool, save);
    const auto dialog = MakeDialog(save);
    QStringList shown;
    int selected = -1;
    // The runner stands in for the modal run: it reads the combo and returns Rejected, so Execute
    // reports false without showing anything.
    dialog->SetRunner([&](QFileDialog& qt) {
      shown = ComboTexts(qt);
      selected = FileTypeCombo(qt)->currentIndex();
      return int(QDialog::Rejected);
    });
    QVERIFY(!dialog->Execute());
    // The save filter's entries show a blank between the name and the pattern; the open filter's
    // do not.
    const QString blank = save ? QStringLiteral(" ") : QString();
    QCOMPARE(shown, (QStringList{QStringLiteral("問題ファイル") + blank + QStringLiteral("(*.qvl)"),
                                 QStringLiteral("問題ファイル") + blank + QStringLiteral("(*.dat)"),
                                 QStringLiteral("すべて")}));
    QCOMPARE(selected, 0);
  }

  void nameFiltersFromFilter() {
    QCOMPARE(
        TFileDialog::NameFilters(kOpenFilter),
        (QStringList{QStringLiteral("問題ファイル(*.qvl) (*.qvl)"),
                     QStringLiteral("問題ファイル(*.dat) (*.dat)"), QStringLiteral("すべて (*)")}));
    // A description and a pattern alternate, separated by "|", and ";" between patterns becomes a
    // space; the trailing "odd", which has no pattern, yields no entry.
    QCOMPARE(TFileDialog::NameFilters(QStringLiteral("Text|*.txt;*.log|odd")),
             QStringList{QStringLiteral("Text (*.txt *.log)")});
  }

  // In the real dialog: a name typed without an extension gets ".qvl"; the
  // open dialog takes a file that does not exist, the save dialog replaces
  // one that does without asking.
  void typedNameGetsDefaultExt_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("open, new name") << false << "neu"
                                    << "neu.qvl";
    QTest::newRow("save, new name") << true << "neu"
                                    << "neu.qvl";
    QTest::newRow("open, own extension") << false << "alt.dat"
                                         << "alt.dat";
    QTest::newRow("save over existing") << true << "exists.qvl"
                                        << "exists.qvl";
  }
  void typedNameGetsDefaultExt() {
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    // The file is written for every row, so the "save over existing" row always has a file to
    // replace.
    WriteBytes(dir_.filePath(QStringLiteral("exists.qvl")), "x\r\n");
    const auto dialog = MakeDialog(save);
    WhenFileDialogShows([&](QFileDialog& qt) { TypeNameAndConfirm(qt, dir_.filePath(typed)); });
    QVERIFY(dialog->Execute());
    QCOMPARE(dialog->FileName(), PathOf(dir_.filePath(chosen)));
    // The first entry is left selected, and FilterIndex counts from 1.
    QCOMPARE(dialog->FilterIndex(), 1);
  }

  // The entry chosen in a confirmed dialog comes up first next time; one
  // chosen in a cancelled dialog does not.
  void filterIndexRememberedAfterConfirmOnly_data() { bothDialogs_data(); }
  void filterIndexRememberedAfterConfirmOnly() {
    QFETCH(bool, save);
    const auto dialog = MakeDialog(save);
    WhenFileDialogShows([&](QFileDialog& qt) {
      FileTypeCombo(qt)->setCurrentIndex(1);
      TypeNameAndConfirm(qt, dir_.filePath(QStringLiteral("x.dat")));
    });
    QVERIFY(dialog->Execute());
    // Combo index 1, the second entry, gives FilterIndex 2.
    QCOMPARE(dialog->FilterIndex(), 2);

    int selected = -1;
    WhenFileDialogShows([&](QFileDialog& qt) {
      selected = FileTypeCombo(qt)->currentIndex();
      FileTypeCombo(qt)->setCurrentIndex(2);
      QTest::keyClick(FileNameEdit(qt), Qt::Key_Escape);
    });
    QVERIFY(!dialog->Execute());
    // The second dialog opens on the entry chosen in the confirmed run, not on its own default.
    QCOMPARE(selected, 1);
    QCOMPARE(dialog->FilterIndex(), 2);
    // The cancelled run changes neither the FilterIndex nor the name from the confirmed run.
    QCOMPARE(dialog->FileName(), PathOf(dir_.filePath(QStringLiteral("x.dat"))));
  }

  // The dialog proposes the last confirmed name, also one in a folder that
  // does not exist; confirming it as it stands gives that path back.
  void proposesFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("existing file") << QStringLiteral("exists.qvl");
    QTest::newRow("missing file") << QStringLiteral("missing.qvl");
    QTest::newRow("missing folder") << QStringLiteral("nowhere/missing.qvl");
    QTest::newRow("Japanese name") << QStringLiteral("問題.qvl");
  }
  void proposesFileName() {
    QFETCH(QString, path);
    WriteBytes(dir_.filePath(QStringLiteral("exists.qvl")), "x\r\n");
    const auto dialog = MakeDialog(true);
    const AnsiString proposed = PathOf(dir_.filePath(path));
    dialog->SetFileName(proposed);
    QString shown;
    WhenFileDialogShows([&](QFileDialog& qt) {
      shown = FileNameEdit(qt)->text();
      QTest::keyClick(FileNameEdit(qt), Qt::Key_Return);
    });
    QVERIFY(dialog->Execute());
    // Only the ending of the name is compared; on failure the message prints what the edit showed.
    QVERIFY2(shown.endsWith(QFileInfo(path).fileName()), qPrintable(shown));
    QCOMPARE(dialog->FileName(), proposed);
  }

  void cancelKeepsFileName() {
    const auto dialog = MakeDialog(false);
    dialog->SetFileName("/some/where.qvl");
    // Rejecting straight away makes Execute return false without touching the name set before.
    WhenFileDialogShows([](QFileDialog& qt) { qt.reject(); });
    QVERIFY(!dialog->Execute());
    QCOMPARE(dialog->FileName(), AnsiString("/some/where.qvl"));
  }
};

QUORVEL_UI_TEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
