// Qt's own texts speak Japanese once the program is set up, whatever the
// locale: the standard buttons, the editor's own open and save dialogs
// (which keep their filters and proposal), and the print dialogs.

#include "platform/qt_translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "platform/t_file_dialog.h"
#include "support/widget_test_main.h"
#include "ui/file_filters.h"

namespace {

// Returns "(none)" for a missing label, so an absent widget shows up as a failed compare rather
// than a null dereference.
QString LabelText(const QFileDialog& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
  return label != nullptr ? label->text() : QStringLiteral("(none)");
}

// Button texts are looked up the same way through the dialog's button box, with the same "(none)"
// fallback.
QString ButtonText(const QFileDialog& dialog, QDialogButtonBox::StandardButton which) {
  const auto* box = dialog.findChild<QDialogButtonBox*>();
  const QPushButton* button = box != nullptr ? box->button(which) : nullptr;
  return button != nullptr ? button->text() : QStringLiteral("(none)");
}

}  // namespace

class QtTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void standardButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // The expected text keeps "OK" in Latin letters.
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << u"OK"_qs;
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << u"キャンセル"_qs;
    QTest::newRow("Open") << int(QDialogButtonBox::Open) << u"開く"_qs;
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << u"保存"_qs;
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << u"閉じる"_qs;
    // The expected texts for Yes and No include their mnemonics.
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << u"はい(&Y)"_qs;
    QTest::newRow("No") << int(QDialogButtonBox::No) << u"いいえ(&N)"_qs;
  }
  void standardButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    // The button is held as an int in the data column and cast back to the enum here.
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box(which);
    QCOMPARE(box.button(which)->text(), text);
  }

  // The editor's dialogs as they show: Qt's captions, labels and buttons in
  // Japanese; the entries and the proposed name as the editor gives them.
  void editorFileDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("accept");
    QTest::newRow("open") << false << u"開く"_qs << u"開く(&O)"_qs;
    QTest::newRow("save") << true << u"名前を付けて保存"_qs << u"保存(&S)"_qs;
  }
  void editorFileDialogs() {
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QString, accept);
    TOpenDialog open;
    TSaveDialog saveDialog;
    // Both dialogs are built; the static_cast gives both branches the base type TFileDialog, so
    // one reference works for either.
    TFileDialog& dialog = save ? static_cast<TFileDialog&>(saveDialog) : open;
    const QString filter = QString::fromUtf16(save ? SaveDialogFilter : OpenDialogFilter);
    dialog.SetFilter(filter);
    dialog.SetDefaultExt(QString::fromUtf16(ProblemFileExt));
    dialog.SetFileName("proposed.qvl");
    bool ran = false;
    // The runner stands in for running the dialog: it receives the prepared QFileDialog, and its
    // return value is the result. Rejected makes Execute return false.
    dialog.SetRunner([&](QFileDialog& qt) {
      ran = true;
      // On failure QCOMPARE returns from the function it is in, so the inner lambda keeps that
      // return out of the runner, which must still return an int.
      [&] {
        QCOMPARE(qt.windowTitle(), title);
        QCOMPARE(ButtonText(qt, save ? QDialogButtonBox::Save : QDialogButtonBox::Open), accept);
        QCOMPARE(ButtonText(qt, QDialogButtonBox::Cancel), u"キャンセル"_qs);
        QCOMPARE(LabelText(qt, "lookInLabel"), u"アドレス:"_qs);
        QCOMPARE(LabelText(qt, "fileNameLabel"), u"ファイル名(&N):"_qs);
        QCOMPARE(LabelText(qt, "fileTypeLabel"), u"ファイルの種類:"_qs);
        QCOMPARE(qt.nameFilters(), TFileDialog::NameFilters(filter));
        // The first name filter must be selected in the type box.
        QCOMPARE(qt.findChild<QComboBox*>(u"fileTypeCombo"_qs)->currentIndex(), 0);
        // The suffix is expected without the dot.
        QCOMPARE(qt.defaultSuffix(), u"qvl"_qs);
        QCOMPARE(qt.findChild<QLineEdit*>(u"fileNameEdit"_qs)->text(), u"proposed.qvl"_qs);
      }();
      return int(QDialog::Rejected);
    });
    QVERIFY(!dialog.Execute());
    // Without this flag, a runner that was never called would pass silently.
    QVERIFY(ran);
  }

  void printDialogs() {
    // The dialogs are only constructed, never shown, and only their titles are compared.
    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    QCOMPARE(preview.windowTitle(), u"印刷のプレビュー"_qs);
    QPrintDialog print(&printer);
    QCOMPARE(print.windowTitle(), u"印刷"_qs);
  }

  // A second call installs nothing more: one catalogue, the same texts.
  void installsOnce() {
    // The slots above already expect Japanese texts, so this call comes after an install. It must
    // return true and leave exactly one QTranslator under the application.
    QVERIFY(InstallQtJapanese());
    QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
    QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
             u"キャンセル"_qs);
  }
};

QUORVEL_UI_TEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
