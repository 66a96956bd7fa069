// The companion window's "取り込み" on the offscreen platform: a table
// pasted into the dialog, the preview's problems and findings, and the save
// through the file dialog, after which the window shows the new set.

#include "publish_app/window/import_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "platform/cp932.h"
#include "publish_app/messages/message_language.h"
#include "publish_app/window/publish_window.h"
#include "support/file_dialog_driver.h"

namespace {

template <typename T>
T* Named(const QWidget& parent, const QString& accessibleName) {
  for (T* widget : parent.findChildren<T*>())
    if (widget->accessibleName() == accessibleName) return widget;
  return nullptr;
}

// The whole text of a cell, as its tooltip shows it.
QString Cell(const QTableView& view, int row, int column) {
  QTextDocument shown;
  shown.setHtml(view.model()->index(row, column).data(Qt::ToolTipRole).toString());
  return shown.toPlainText();
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the dialog's file dialog with `path`, noting the folder it opened in.
FileDialogRunner Answer(const QString& path, QString* folder = nullptr) {
  return [path, folder](QFileDialog& dialog) {
    if (folder != nullptr) *folder = dialog.directory().absolutePath();
    dialog.selectFile(path);
    return static_cast<int>(QDialog::Accepted);
  };
}

const QString kTwoRows =
    QStringLiteral("和文\t英文\n私は少年です。\tI am a boy.\n犬が好きです。\tI like dogs.\n");

}  // namespace

class ImportDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // As the program's window does, whatever the locale.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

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
    QCOMPARE(Cell(preview, 0, 3), QStringLiteral("I am a boy."));
    QCOMPARE(Cell(preview, 0, 4), QStringLiteral("I"));
    QCOMPARE(Cell(preview, 0, 6), QStringLiteral("."));
    QCOMPARE(Cell(preview, 0, 1), QStringLiteral("OK"));
    QCOMPARE(Cell(preview, 1, 0), QStringLiteral("3"));
    QCOMPARE(Cell(preview, 1, 1), QStringLiteral("取り込めません"));
    // The import's finding in the Japanese it has always had, as the window
    // writes every finding: severity and caption, then the message.
    QCOMPARE(Cell(preview, 1, 7),
             QStringLiteral("エラー［Shift_JIS にない文字 cp932］B 列（英文） の「한」(U+D55C) は "
                            "Shift_JIS で書けない文字です"));
    QCOMPARE(Cell(preview, 2, 1), QStringLiteral("OK"));
    QCOMPARE(Cell(preview, 3, 1), QStringLiteral("警告"));
    QVERIFY(Cell(preview, 3, 7).startsWith(QStringLiteral("警告［英文の重複 duplicate］")));
    QVERIFY2(
        dialog->Summary().startsWith(QStringLiteral("3 問を取り込めます。1 行は取り込めません")),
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

  // Cells that look like markup: every tooltip shows the cell as written (a
  // rich-text tooltip of <img src='/dev/zero'> would read the device).
  void markupCellsShowAsPlainText() {
    ImportDialog dialog(nullptr, {});
    const QStringList cells{QStringLiteral("<img src='/dev/zero'>"), QStringLiteral("<b>x</b>"),
                            QStringLiteral("&amp;")};
    QString table = QStringLiteral("和文\t英文\n");
    for (const QString& cell : cells) table += cell + QStringLiteral("\tI am ") + cell + '\n';
    dialog.SetTableText(table);
    const QTableView& preview = *dialog.Preview();
    QCOMPARE(preview.model()->rowCount(), cells.size());
    for (int row = 0; row < cells.size(); ++row) {
      QCOMPARE(Cell(preview, row, 2), cells[row]);
      QCOMPARE(Cell(preview, row, 3), QStringLiteral("I am ") + cells[row]);
      for (int column = 0; column < preview.model()->columnCount(); ++column) {
        const QString tip = preview.model()->index(row, column).data(Qt::ToolTipRole).toString();
        QVERIFY2(!tip.contains(QStringLiteral("<img")) && !tip.contains(QStringLiteral("<b>")),
                 qPrintable(tip));
      }
    }
  }

  // At the dialog's first size the verdict and the findings are in view,
  // however long the sentences are.
  void statusColumnsVisibleAtDefaultSize() {
    ImportDialog dialog(nullptr, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString longText = QStringLiteral("This is a very long sentence ").repeated(8);
    dialog.SetTableText(QStringLiteral("和文\t英文\n%1\t%2 / about / it / .|\n")
                            .arg(QStringLiteral("とても長い和文です。").repeated(10), longText));
    const QTableView& preview = *dialog.Preview();
    QCOMPARE(preview.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("判定"));
    QCOMPARE(preview.model()->headerData(7, Qt::Horizontal).toString(),
             QStringLiteral("検査の結果"));
    const int width = preview.viewport()->width();
    for (const int column : {1, 7}) {
      const int left = preview.columnViewportPosition(column);
      QVERIFY2(
          left >= 0 && left + 60 <= width,
          qPrintable(QStringLiteral("column %1 at %2 of %3").arg(column).arg(left).arg(width)));
    }
  }

  // A title of the teacher's own, then more problems added to that set,
  // which keeps its title; a set that is not whole is left alone.
  void titleAndAppend() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.qvl"));
    {
      ImportDialog dialog(nullptr, Answer(path));
      dialog.SetTableText(kTwoRows);
      dialog.findChild<QLineEdit*>()->setText(QStringLiteral("第2課 家族"));
      QCOMPARE(dialog.ChooseAndSave(), std::optional<QString>(path));
    }
    const QByteArray first = FileBytes(path);
    QVERIFY(
        first.startsWith(QByteArray::fromStdString(cp932::FromUnicode(u"第2課 家族")) + "\r\n"));
    QCOMPARE(first.count("\r\n"), 1 + 2 * 11);
    {
      ImportDialog dialog(nullptr, [&](QFileDialog& fileDialog) {
        // Adding asks for a set that exists.
        [&] {
          QCOMPARE(fileDialog.acceptMode(), QFileDialog::AcceptOpen);
          QCOMPARE(fileDialog.fileMode(), QFileDialog::ExistingFile);
        }();
        fileDialog.selectFile(path);
        return static_cast<int>(QDialog::Accepted);
      });
      dialog.SetTableText(kTwoRows);
      Named<QCheckBox>(dialog, QStringLiteral("既存の問題ファイルに追加"))->setChecked(true);
      QVERIFY(!dialog.findChild<QLineEdit*>()->isEnabled());
      QCOMPARE(dialog.ChooseAndSave(), std::optional<QString>(path));
    }
    const QByteArray both = FileBytes(path);
    QVERIFY(both.startsWith(first));
    QCOMPARE(both.count("\r\n"), 1 + 4 * 11);

    QFile broken(path);
    QVERIFY(broken.open(QIODevice::Append));
    broken.write("stray\r\n");
    broken.close();
    const QByteArray before = FileBytes(path);
    ImportDialog dialog(nullptr, Answer(path));
    dialog.SetTableText(kTwoRows);
    Named<QCheckBox>(dialog, QStringLiteral("既存の問題ファイルに追加"))->setChecked(true);
    QCOMPARE(dialog.ChooseAndSave(), std::nullopt);
    QVERIFY2(dialog.Summary().contains(QStringLiteral("46 行目は 1 問になりません")),
             qPrintable(dialog.Summary()));
    QCOMPARE(FileBytes(path), before);
  }

  // Opened from a file, the save dialog starts in the table's folder and
  // the title is the table's name.
  void saveBesideTheTable() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lessons")));
    const QString table = dir.filePath(QStringLiteral("lessons/unit3.csv"));
    QFile file(table);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTwoRows.toUtf8());
    file.close();
    QString folder;
    const QString path = dir.filePath(QStringLiteral("lessons/unit3.qvl"));
    ImportDialog dialog(nullptr, Answer(path, &folder));
    QVERIFY(dialog.OpenTable(table));
    QCOMPARE(dialog.findChild<QLineEdit*>()->text(), QStringLiteral("unit3"));
    QCOMPARE(dialog.ChooseAndSave(), std::optional<QString>(path));
    QCOMPARE(folder, QFileInfo(table).absolutePath());
    QVERIFY(FileBytes(path).startsWith("unit3\r\n"));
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
    QCOMPARE(Cell(preview, 0, 3), QStringLiteral("I go to school every morning."));
    QCOMPARE(Cell(preview, 1, 2), QStringLiteral("どこに住んでいますか。（1語不要）"));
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
