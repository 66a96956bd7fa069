// The companion window on the offscreen platform: a set opened from the
// command line or its dialog, the table and the detail, and a save in the
// editor checked again by itself.

#include "publish_app/window/publish_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSaveFile>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "problem_fixture.h"
#include "publish/common/shown_text.h"
#include "publish_app/messages/message_language.h"
#include "support/file_dialog_driver.h"
#include "ui/window_fonts.h"

namespace {

ProblemLines Good() { return SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}); }
ProblemLines CutLetters() { return SplitProblem("I am a boy", "I/am/a/boy|", {1}); }
ProblemLines Unshuffled() {
  return SplitProblem("You are a girl.", "You / are / a / girl / .|", {3, 3});
}

QString Cell(const PublishWindow& window, int row, int column) {
  return window.Table()->model()->index(row, column).data().toString();
}

QString LabelText(const PublishWindow& window, const QString& accessibleName) {
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->accessibleName() == accessibleName) return label->text();
  return QStringLiteral("<no label %1>").arg(accessibleName);
}

void SaveAsTheEditorDoes(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  QVERIFY(file.commit());
}

}  // namespace

class PublishWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // The texts read here are the Japanese the window shows.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

  void init() {
    path_ = dir_.filePath(QStringLiteral("set.qvl"));
    bytes_ = FileBytes(SetLines({Good(), CutLetters(), Unshuffled()}));
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes_);
  }

  void opensTheSetAndShowsEveryProblem() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    QCOMPARE(window.windowTitle(), "Quorvel Publish - " + path_);
    QCOMPARE(window.Table()->model()->rowCount(), 3);
    QCOMPARE(Cell(window, 0, ProblemTableModel::StatusColumn), QStringLiteral("OK"));
    QCOMPARE(Cell(window, 1, ProblemTableModel::StatusColumn), QStringLiteral("エラー"));
    QCOMPARE(Cell(window, 1, ProblemTableModel::RulesColumn),
             QStringLiteral("組み立て不可、選択肢が少ない"));
    QCOMPARE(Cell(window, 2, ProblemTableModel::StatusColumn), QStringLiteral("警告"));
    QCOMPARE(Cell(window, 2, ProblemTableModel::EnglishColumn), QStringLiteral("You are a girl."));
    QCOMPARE(LabelText(window, QStringLiteral("検査の結果")),
             QStringLiteral("3 問: エラー 1, 警告 2, 注記 0"));
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.focusWidget(), window.Table());
  }

  void selectedRowShowsTheProblemAndItsAnswer() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    // The first row is selected at once.
    QCOMPARE(LabelText(window, QStringLiteral("問題番号")), QStringLiteral("問題 1"));
    QCOMPARE(LabelText(window, QStringLiteral("和文")), QStringLiteral("私は少年です。"));
    QCOMPARE(LabelText(window, QStringLiteral("文頭")), QStringLiteral("I "));
    QCOMPARE(LabelText(window, QStringLiteral("選択肢 1: a ")), QStringLiteral("a "));
    QCOMPARE(LabelText(window, QStringLiteral("選択肢 3: am ")), QStringLiteral("am "));
    QCOMPARE(LabelText(window, QStringLiteral("文末")), QStringLiteral(" ."));
    QCOMPARE(LabelText(window, QStringLiteral("答え")),
             QStringLiteral("答え: I am a boy.\n選択肢の順: 3 → 1 → 2"));

    // Down moves to problem 2, whose answer cannot be found.
    QTest::keyClick(window.Table(), Qt::Key_Down);
    QCOMPARE(LabelText(window, QStringLiteral("問題番号")), QStringLiteral("問題 2"));
    QCOMPARE(window.findChildren<QLabel*>(QStringLiteral("tile1")).size(), 1);
    QCOMPARE(window.findChildren<QLabel*>(QStringLiteral("tile3")).size(), 0);
    QCOMPARE(LabelText(window, QStringLiteral("答え")),
             QStringLiteral("答えの順が見つかりません。"));
    QVERIFY(LabelText(window, QStringLiteral("この問題の指摘"))
                .startsWith(QStringLiteral("エラー［組み立て不可 rebuild］")));

    // Ctrl+C copies the row for a mail or a spreadsheet.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.Table(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral(
        "2\tI am a boy\tエラー\t組み立て不可、選択肢が少ない\tエラー［組み立て不可 rebuild］")));
  }

  void filterKeepsProblemsOfOneSeverity() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    auto* filter = window.findChild<QComboBox*>();
    filter->setCurrentIndex(filter->findText(QStringLiteral("エラーのある問題")));
    QCOMPARE(window.Table()->model()->rowCount(), 1);
    QCOMPARE(Cell(window, 0, ProblemTableModel::NumberColumn), QStringLiteral("2"));
    QCOMPARE(LabelText(window, QStringLiteral("問題番号")), QStringLiteral("問題 2"));
    filter->setCurrentIndex(filter->findText(QStringLiteral("指摘のない問題")));
    QCOMPARE(window.Table()->model()->rowCount(), 1);
    QCOMPARE(Cell(window, 0, ProblemTableModel::NumberColumn), QStringLiteral("1"));
  }

  void opensThroughItsDialog() {
    PublishWindow window;
    window.show();
    WhenFileDialogShows([this](QFileDialog& dialog) { TypeNameAndConfirm(dialog, path_); });
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(window.Loaded() != nullptr, 10000);
    QCOMPARE(window.Loaded()->path, path_);
    QCOMPARE(window.Table()->model()->rowCount(), 3);
  }

  void aSaveOnDiskIsCheckedAgain() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    window.Table()->selectRow(2);
    QSignalSpy checked(&window, &PublishWindow::checked);

    // The editor fixes problem 2 and saves (a new file renamed over the old).
    SaveAsTheEditorDoes(path_, FileBytes(SetLines({Good(), Good(), Unshuffled()})));
    QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 10000);
    QCOMPARE(Cell(window, 1, ProblemTableModel::RulesColumn), QStringLiteral("英文の重複"));
    // The problem on show stays on show.
    QCOMPARE(LabelText(window, QStringLiteral("問題番号")), QStringLiteral("問題 3"));

    // And again: the watch survived the rename.
    SaveAsTheEditorDoes(path_, FileBytes(SetLines({Good(), Unshuffled(), Unshuffled(), Good()})));
    QTRY_COMPARE_WITH_TIMEOUT(window.Table()->model()->rowCount(), 4, 10000);

    // A file that goes away is said so, and comes back when it does.
    QVERIFY(QFile::remove(path_));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Loaded()->Loaded(), 10000);
    QVERIFY(LabelText(window, QStringLiteral("ファイル全体の指摘"))
                .endsWith(QStringLiteral("を読めません: No such file or directory")));
    QCOMPARE(window.Table()->model()->rowCount(), 0);
    SaveAsTheEditorDoes(path_, bytes_);
    QTRY_COMPARE_WITH_TIMEOUT(window.Table()->model()->rowCount(), 3, 10000);
  }

  // The set's folder removed and made again (a sync tool): later saves are
  // checked again, by themselves and after F5.
  void aSaveAfterTheFolderCameBackIsCheckedAgain() {
    const QString folder = dir_.filePath(QStringLiteral("sets"));
    const QString path = folder + QStringLiteral("/set.qvl");
    QVERIFY(QDir().mkpath(folder));
    SaveAsTheEditorDoes(path, bytes_);
    PublishWindow window;
    window.show();
    window.OpenSet(path);
    QVERIFY(QDir(folder).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(!window.Loaded()->Loaded(), 10000);
    QVERIFY(QDir().mkpath(folder));
    SaveAsTheEditorDoes(path, FileBytes(SetLines({Good()})));
    QTRY_COMPARE_WITH_TIMEOUT(window.Table()->model()->rowCount(), 1, 10000);
    SaveAsTheEditorDoes(path, FileBytes(SetLines({Good(), Good()})));
    QTRY_COMPARE_WITH_TIMEOUT(window.Table()->model()->rowCount(), 2, 10000);
    QTest::keyClick(&window, Qt::Key_F5);
    SaveAsTheEditorDoes(path, bytes_);
    QTRY_COMPARE_WITH_TIMEOUT(window.Table()->model()->rowCount(), 3, 10000);
  }

  void neverWritesTheFile() {
    const QDateTime before = QFileInfo(path_).lastModified();
    {
      PublishWindow window;
      window.show();
      window.OpenSet(path_);
      window.Recheck();
      window.close();
    }
    QFile file(path_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes_);
    QCOMPARE(QFileInfo(path_).lastModified(), before);
  }

  void everyControlHasAnAccessibleName() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus) continue;
      if (widget->parentWidget() != nullptr &&
          qobject_cast<QAbstractItemView*>(widget->parentWidget()) != nullptr)
        continue;  // the view's own viewport and header
      QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
    }
  }

  void aSetFindingShowsAboveTheTable() {
    QFile file(path_);
    QVERIFY(file.open(QIODevice::Append));
    file.write("stray\r\n");
    file.close();
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    QVERIFY(LabelText(window, QStringLiteral("ファイル全体の指摘"))
                .startsWith(QStringLiteral("エラー［行数 lines］行数 35 は")));
  }

  // Texts of the file that look like markup show as they are, everywhere,
  // and load nothing. Taken as rich text the first would read /dev/zero
  // without end and the nested tables would take minutes to lay out, so a
  // paint of the window that returns at all shows they are not.
  void markupInTheFileShowsAsText() {
    std::string tables;
    while (tables.size() < 420) tables += "<table><tr><td>";
    ProblemLines image = Good();
    image.japanese = "<img src='/dev/zero'>";
    ProblemLines nested = Good();
    nested.japanese = tables;
    nested.english = tables;
    ProblemLines bold = Good();
    bold.choices[0] = "<b>B</b>";
    {
      QFile file(path_);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(FileBytes(SetLines({image, nested, bold}, "<b>T</b>")));
    }
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    QCOMPARE(LabelText(window, QStringLiteral("問題集の題名")), QStringLiteral("<b>T</b>"));
    QCOMPARE(LabelText(window, QStringLiteral("和文")), QStringLiteral("<img src='/dev/zero'>"));
    window.grab();
    window.Table()->selectRow(1);
    QCOMPARE(LabelText(window, QStringLiteral("和文")), QString::fromStdString(tables));
    QCOMPARE(Cell(window, 1, ProblemTableModel::EnglishColumn), QString::fromStdString(tables));
    window.grab();
    window.Table()->selectRow(2);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("tile1"))->text(),
             QStringLiteral("<b>B</b>"));
    window.grab();
    for (QLabel* label : window.findChildren<QLabel*>())
      QVERIFY2(label->textFormat() == Qt::PlainText || !label->text().contains(QLatin1Char('<')),
               qPrintable(label->accessibleName()));
    // The tooltip is rich text that shows the message's markup escaped.
    const QString tip = window.Table()->model()->index(1, 0).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QStringLiteral("&lt;table&gt;")), qPrintable(tip));
    QVERIFY2(!tip.contains(QStringLiteral("<table>")), qPrintable(tip));
  }

  // A field of megabytes (a wrong file, say) shows its start, an ellipsis
  // and a word that it was cut.
  void aVeryLongFieldShowsItsStart() {
    ProblemLines huge = Good();
    huge.japanese = std::string(4 << 20, 'a');
    huge.english = std::string(4 << 20, 'b');
    huge.choices[3] = std::string(4 << 20, 'c');
    {
      QFile file(path_);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(FileBytes(SetLines({huge, Good()})));
    }
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    const QString japanese = LabelText(window, QStringLiteral("和文"));
    QCOMPARE(japanese, QString(ShownCharacters, QLatin1Char('a')) + QStringLiteral("…"));
    QCOMPARE(Cell(window, 0, ProblemTableModel::EnglishColumn).size(), ShownCharacters + 1);
    QCOMPARE(LabelText(window, QStringLiteral("表示の省略")),
             QStringLiteral("長すぎるため、先頭の 500 文字だけを表示している欄: 和文、選択肢 4"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("tile4"))->text().size(),
             ShownCharacters + 1);
    // The long tile scrolls in the pane; the window stays as narrow as ever.
    window.grab();
    QVERIFY(window.minimumSizeHint().width() <= 700);
    window.Table()->selectRow(1);
    QCOMPARE(LabelText(window, QStringLiteral("表示の省略")), QString());
  }

  // The table sorts by any column; by number to begin with.
  void theTableSorts() {
    {
      QFile file(path_);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(FileBytes(SetLines({Unshuffled(), Good(), CutLetters(), Good()})));
    }
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    const auto column = [&window](int c) {
      QStringList cells;
      for (int row = 0; row < window.Table()->model()->rowCount(); ++row)
        cells.append(Cell(window, row, c));
      return cells.join(QLatin1Char(' '));
    };
    QCOMPARE(column(ProblemTableModel::NumberColumn), QStringLiteral("1 2 3 4"));
    window.Table()->sortByColumn(ProblemTableModel::StatusColumn, Qt::AscendingOrder);
    // Errors first, then warnings, then the clean ones, each by number.
    QCOMPARE(column(ProblemTableModel::NumberColumn), QStringLiteral("3 1 4 2"));
    window.Table()->sortByColumn(ProblemTableModel::NumberColumn, Qt::DescendingOrder);
    QCOMPARE(column(ProblemTableModel::NumberColumn), QStringLiteral("4 3 2 1"));
    window.Table()->sortByColumn(ProblemTableModel::RulesColumn, Qt::AscendingOrder);
    QCOMPARE(column(ProblemTableModel::RulesColumn).split(QLatin1Char(' ')).first(), QString());
    // The selected problem is the one shown, whatever the order.
    window.Table()->selectRow(3);
    QCOMPARE(LabelText(window, QStringLiteral("問題番号")),
             QStringLiteral("問題 %1").arg(Cell(window, 3, ProblemTableModel::NumberColumn)));
  }

  // Beside the editor (553 pixels) on a 1280-pixel screen, and the detail
  // scrolls instead of clipping at the size the window starts with.
  void fitsBesideTheEditor() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    QVERIFY2(window.minimumSizeHint().width() <= 700,
             qPrintable(QString::number(window.minimumSizeHint().width())));
    QVERIFY(window.width() + 553 <= 1280);
    auto* detail = window.findChild<QScrollArea*>();
    QVERIFY(detail != nullptr);
    QVERIFY(detail->widget()->isAncestorOf(window.findChild<QLabel*>(QStringLiteral("tile1"))));
    QVERIFY(detail->widget()->height() >= detail->widget()->minimumSizeHint().height());
  }

 private:
  QTemporaryDir dir_;
  QString path_;
  QByteArray bytes_;
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallWindowFaceSubstitutes();
  PublishWindowTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "publish_window_test.moc"
