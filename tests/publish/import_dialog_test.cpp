// The companion window's "取り込み" on the offscreen platform: a table
// pasted into the dialog, the preview's problems and findings, and the save
// through the file dialog, after which the window shows the new set.

#include "publish_app/import_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/cp932.h"
#include "publish_app/publish_window.h"
#include "support/file_dialog_driver.h"

namespace {

template <typename T>
T* Named(const QWidget& parent, const QString& accessibleName) {
  for (T* widget : parent.findChildren<T*>())
    if (widget->accessibleName() == accessibleName) return widget;
  return nullptr;
}

QString Cell(const QTableView& view, int row, int column) {
  return view.model()->index(row, column).data(Qt::ToolTipRole).toString();
}

}  // namespace

class ImportDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void pasteCheckAndSave() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("第1課.qvl"));
    PublishWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAbstractButton* open = Named<QAbstractButton>(window, QStringLiteral("表から取り込み"));
    QVERIFY(open != nullptr);
    QCOMPARE(open->text(), QStringLiteral("取り込み (&I)"));
    open->click();
    ImportDialog* dialog = window.findChild<ImportDialog*>();
    QVERIFY(dialog != nullptr);
    QTRY_VERIFY(dialog->isVisible());

    // What a spreadsheet puts on the clipboard: tab-separated rows.
    QApplication::clipboard()->setText(QStringLiteral(
        "和文\t英文\n私は少年です。\tI / am / a / boy / .|\nこれは何？\tWhat is 한?\n"
        "私はトムです。\tI am Tom.\n私は少年です。\tI am a boy.\n"));
    auto* box = Named<QPlainTextEdit>(*dialog, QStringLiteral("取り込む表"));
    QVERIFY(box != nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);

    const QTableView& preview = *dialog->Preview();
    QCOMPARE(preview.model()->rowCount(), 4);
    QCOMPARE(Cell(preview, 0, 0), QStringLiteral("2"));
    QCOMPARE(Cell(preview, 0, 2), QStringLiteral("I am a boy."));
    QCOMPARE(Cell(preview, 0, 3), QStringLiteral("I"));
    QCOMPARE(Cell(preview, 0, 5), QStringLiteral("."));
    QCOMPARE(Cell(preview, 0, 6), QStringLiteral("OK"));
    QCOMPARE(Cell(preview, 1, 0), QStringLiteral("3"));
    QCOMPARE(Cell(preview, 1, 6), QStringLiteral("取り込めません"));
    QVERIFY2(Cell(preview, 1, 7).contains(QStringLiteral("U+D55C")),
             qPrintable(Cell(preview, 1, 7)));
    QCOMPARE(Cell(preview, 2, 6), QStringLiteral("OK"));
    QCOMPARE(Cell(preview, 3, 6), QStringLiteral("警告"));
    QVERIFY(Cell(preview, 3, 7).startsWith(QStringLiteral("[duplicate]")));
    QVERIFY2(dialog->Summary().startsWith(QStringLiteral("3 問ができます。1 行は取り込めません")),
             qPrintable(dialog->Summary()));

    WhenFileDialogShows([&](QFileDialog& fileDialog) {
      QCOMPARE(fileDialog.acceptMode(), QFileDialog::AcceptSave);
      TypeNameAndConfirm(fileDialog, path);
    });
    Named<QAbstractButton>(*dialog, QStringLiteral("問題ファイルとして保存"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.Loaded() != nullptr, 10000);
    QCOMPARE(window.Loaded()->path, path);
    QCOMPARE(window.Table()->model()->rowCount(), 3);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(QByteArray::fromStdString(cp932::FromUnicode(u"第1課")) + "\r\n"));
    QCOMPARE(bytes.count("\r\n"), 1 + 3 * 11);
    QCOMPARE(bytes.count('\n'), 1 + 3 * 11);
  }

  // The teacher's own workbook opened in the dialog. data/sentences.xlsx and
  // data/sentences.ods were made by LibreOffice Calc from data/sentences.csv:
  //   soffice --headless --infilter="Text - txt - csv (StarCalc):44,34,76,1"
  //           --convert-to xlsx (and ods) sentences.csv
  void openWorkbook_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("data/sentences.xlsx");
    QTest::newRow("ods") << QStringLiteral("data/sentences.ods");
  }
  void openWorkbook() {
    QFETCH(QString, name);
    const QString table = QFINDTESTDATA(name);
    QVERIFY(!table.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.qvl"));
    ImportDialog dialog(nullptr, [&](QFileDialog& fileDialog) {
      fileDialog.selectFile(path);
      return static_cast<int>(QDialog::Accepted);
    });
    QVERIFY(dialog.OpenTable(table));
    const QTableView& preview = *dialog.Preview();
    QCOMPARE(preview.model()->rowCount(), 2);
    // Rows count as the sheet numbers them: the title row, the header, then these.
    QCOMPARE(Cell(preview, 0, 0), QStringLiteral("3"));
    QCOMPARE(Cell(preview, 0, 2), QStringLiteral("I go to school every morning."));
    QCOMPARE(Cell(preview, 1, 1), QStringLiteral("どこに住んでいますか。（1語不要）"));
    QVERIFY2(dialog.Summary().startsWith(QStringLiteral("2 問")), qPrintable(dialog.Summary()));
    QCOMPARE(dialog.ChooseAndSave(), std::optional<QString>(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The title is the workbook's 題名 row, not the file's name.
    QVERIFY(file.readAll().startsWith(QByteArray::fromStdString(cp932::FromUnicode(u"第5課 復習")) +
                                      "\r\n"));
  }
};

QTEST_MAIN(ImportDialogTest)
#include "import_dialog_test.moc"
