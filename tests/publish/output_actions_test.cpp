// The companion window's output buttons: one shape for every output, the
// same plan and safe write as the command line, and a message box that
// says what was left out and why.

#include "publish_app/output_actions.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "problem_fixture.h"
#include "publish_app/publish_window.h"
#include "ui/window_fonts.h"

namespace {

ProblemLines Good() { return SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3}); }
ProblemLines CutLetters() { return SplitProblem("I am a boy", "I/am/a/boy|", {1}); }

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPushButton* ButtonNamed(const QWidget& window, const QString& name) {
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->accessibleName() == name) return button;
  return nullptr;
}

}  // namespace

class OutputActionsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { path_ = dir_.filePath(QStringLiteral("set.qvl")); }
  void cleanup() { SetSaveDialogRunner({}); }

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
    QCOMPARE(result.failure, failure);
    QVERIFY(!QFile::exists(out));
    QCOMPARE(OutputSummary(result, out), failure + QStringLiteral("。書き出していません。"));
  }

  // The button itself: the dialog proposes the set's name with the
  // output's extension, and the box warns of what was left out.
  void buttonSaysWhatWasLeftOut() {
    Write({Good(), CutLetters()});
    QString proposed;
    SetSaveDialogRunner([&proposed](QFileDialog& dialog) {
      proposed = dialog.selectedFiles().value(0);
      return int(QDialog::Accepted);
    });
    QWidget window;
    RunOutputAction(&window, path_, OutputTypeOf(OutputKind::Qti));
    QCOMPARE(proposed, dir_.filePath(QStringLiteral("set.zip")));
    QVERIFY(QFile::exists(proposed));
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("outputResult"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(
        box->text(),
        QStringLiteral("1 問を %1 に書き出しました。\n1 問は書き出していません（詳細を参照）。")
            .arg(proposed));
    QVERIFY2(box->detailedText().startsWith(QStringLiteral("問題 2: エラー［答えの順 rebuild］")),
             qPrintable(box->detailedText()));
    QVERIFY(box->detailedText().endsWith(QStringLiteral("（書き出しません）")));
    box->close();
  }

  void cancelledDialogWritesNothing() {
    Write({Good()});
    SetSaveDialogRunner([](QFileDialog&) { return int(QDialog::Rejected); });
    QWidget window;
    RunOutputAction(&window, path_, OutputTypeOf(OutputKind::Moodle));
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("set.xml"))));
    QVERIFY(window.findChild<QMessageBox*>() == nullptr);
  }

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
    QCOMPARE(ButtonNamed(window, names[0])->text(), QStringLiteral("練習ページ (&P)"));
    window.OpenSet(path_);
    for (const QString& name : names) QVERIFY(ButtonNamed(window, name)->isEnabled());
  }

 private:
  void Write(const std::vector<ProblemLines>& problems) {
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(FileBytes(SetLines(problems)));
  }

  QTemporaryDir dir_;
  QString path_;
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallWindowFaceSubstitutes();
  OutputActionsTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "output_actions_test.moc"
