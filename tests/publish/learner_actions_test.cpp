// The companion window's practice page and worksheet buttons, and the write
// behind the page button.

#include "publish_app/learner_actions.h"

#include <QApplication>
#include <QFile>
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

class LearnerActionsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { path_ = dir_.filePath(QStringLiteral("set.qvl")); }

  void pageHoldsThePublishableProblemsOnly() {
    Write({Good(), CutLetters(), Good()});
    const QString out = dir_.filePath(QStringLiteral("set.html"));
    int published = 0;
    QCOMPARE(ExportPracticePage(path_, out, &published), std::nullopt);
    QCOMPARE(published, 2);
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
    QVERIFY(!page->isEnabled() && !sheet->isEnabled());
    window.OpenSet(path_);
    QVERIFY(page->isEnabled() && sheet->isEnabled());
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
  LearnerActionsTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "learner_actions_test.moc"
