// The worksheet dialog of the companion window: the seed shown and dealt
// again, the choices kept for each set, one deal for the sheets printed
// first and the keys printed after, and the rows selected as what the
// outputs take.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "platform/cp932.h"
#include "problem_fixture.h"
#include "publish/check/checked_file.h"
#include "publish/output/worksheet_versions.h"
#include "publish_app/window/output_actions.h"
#include "publish_app/window/publish_window.h"
#include "publish_app/window/worksheet_parts_dialog.h"
#include "publish_app/window/worksheet_preview.h"
#include "publish_app/window/worksheet_settings.h"
#include "ui/window_fonts.h"

namespace {

// Four sentences of a lesson, each with four choices, so that versions A
// and B can show each in an order of its own.
std::vector<ProblemLines> Lesson() {
  const struct {
    const char16_t* japanese;
    const char* english;
    const char* marking;
  } sentences[] = {
      {u"私はバスで学校へ行きます。", "I go to school by bus.", "I / go / to school / by bus / .|"},
      {u"彼女は毎日本を読みます。", "She reads a book every day.",
       "She / reads / a book / every day / .|"},
      {u"私たちは放課後テニスをしました。", "We played tennis after school.",
       "We / played / tennis / after school / .|"},
      {u"父は日曜日に夕食を作ります。", "My father cooks dinner on Sundays.",
       "My father / cooks / dinner / on Sundays / .|"},
  };
  std::vector<ProblemLines> lesson;
  for (const auto& sentence : sentences) {
    ProblemLines problem = SplitProblem(sentence.english, sentence.marking, {0, 3});
    problem.japanese = cp932::FromUnicode(sentence.japanese);
    lesson.push_back(std::move(problem));
  }
  return lesson;
}

template <typename Field>
Field* Named(const QWidget& dialog, const QString& name) {
  for (Field* field : dialog.findChildren<Field*>())
    if (field->accessibleName() == name) return field;
  return nullptr;
}

QPushButton* ButtonNamed(const QWidget& window, const QString& name) {
  return Named<QPushButton>(window, name);
}

// Calls `answer` with the modal widget of type T once it shows.
template <typename T>
void WhenShown(std::function<void(T*)> answer) {
  if (auto* shown = qobject_cast<T*>(QApplication::activeModalWidget())) {
    answer(shown);
    return;
  }
  QTimer::singleShot(10, [answer] { WhenShown<T>(answer); });
}

// The text of each page as pdftotext reads it, but its last line (the page
// number); none without pdftotext.
std::optional<QStringList> PdfPages(const QString& path) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"),
                            QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000)) return QStringList();
  QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
  pages.removeLast();
  // Without the page number: a part printed alone counts its pages from 1.
  static const QRegularExpression number(QStringLiteral("\\n\\s*[^\\n]*\\d+[^\\n]*\\s*$"));
  for (QString& page : pages) page.remove(number);
  return pages;
}

// Where a run for the documentation keeps the dialog's picture and the
// PDFs printed; none in an ordinary run.
QString Pictures() { return qEnvironmentVariable("QUORVEL_PICTURES"); }

}  // namespace

Q_DECLARE_METATYPE(WorksheetParts)

class WorksheetDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    QFile::remove(settings_.filePath(QStringLiteral("quorvel/quorvel-publish.ini")));
    path_ = dir_.filePath(QStringLiteral("set.qvl"));
    Write(Lesson());
  }
  void cleanup() {
    SetSaveDialogRunner({});
    SetPdfDialogRunner({});
  }

  // The seed is shown, can be typed, and 配り直す deals anew; it matters
  // only for versions, so only then can it be changed.
  void theSeedIsShownAndDealtAgain() {
    WorksheetPartsDialog dialog;
    auto* seed = Named<QSpinBox>(dialog, QStringLiteral("並べ方の番号"));
    QPushButton* again = ButtonNamed(dialog, QStringLiteral("配り直す"));
    QVERIFY(seed != nullptr && again != nullptr);
    QVERIFY(seed->value() > 0);
    QVERIFY(!seed->isEnabled() && !again->isEnabled());
    Named<QComboBox>(dialog, QStringLiteral("版"))->setCurrentIndex(1);
    QVERIFY(seed->isEnabled() && again->isEnabled());
    seed->setValue(4242);
    QCOMPARE(dialog.Options().seed, 4242u);
    again->click();
    QVERIFY(seed->value() != 4242);
    QCOMPARE(dialog.Options().seed, static_cast<std::uint32_t>(seed->value()));
    Named<QComboBox>(dialog, QStringLiteral("版"))->setCurrentIndex(0);
    Named<QCheckBox>(dialog, QStringLiteral("問題の順も変える"))->setChecked(true);
    QVERIFY(seed->isEnabled());
  }

  // What the teacher chose comes back for the same set, by whatever path
  // it is opened; another set starts afresh; a cancelled dialog keeps
  // nothing.
  void theChoicesAreKeptForEachSet() {
    QVERIFY(!RememberedWorksheet(path_));
    QTimer::singleShot(0, [] {
      WhenShown<WorksheetPartsDialog>([](WorksheetPartsDialog* dialog) {
        Named<QComboBox>(*dialog, QStringLiteral("形式"))->setCurrentIndex(1);
        Named<QComboBox>(*dialog, QStringLiteral("選択肢の記号"))->setCurrentIndex(3);
        Named<QLineEdit>(*dialog, QStringLiteral("記号で答える位置"))->setText(QStringLiteral("2"));
        Named<QComboBox>(*dialog, QStringLiteral("版"))->setCurrentIndex(1);
        Named<QSpinBox>(*dialog, QStringLiteral("並べ方の番号"))->setValue(4242);
        Named<QLineEdit>(*dialog, QStringLiteral("指示文"))->setText(QStringLiteral("並べ替えよ"));
        Named<QLineEdit>(*dialog, QStringLiteral("大問の見出し"))->setText(QStringLiteral("1"));
        Named<QSpinBox>(*dialog, QStringLiteral("配点"))->setValue(2);
        Named<QCheckBox>(*dialog, QStringLiteral("名前欄"))->setChecked(true);
        dialog->accept();
      });
    });
    const std::optional<WorksheetChoice> first = ChooseWorksheet(nullptr, path_);
    QVERIFY(first.has_value());

    const QString link = dir_.filePath(QStringLiteral("link.qvl"));
    QVERIFY(QFile::link(path_, link));
    std::optional<WorksheetOptions> shown;
    QTimer::singleShot(0, [&shown] {
      WhenShown<WorksheetPartsDialog>([&shown](WorksheetPartsDialog* dialog) {
        shown = dialog->Options();
        if (const QString pictures = Pictures(); !pictures.isEmpty())
          dialog->grab().save(QDir(pictures).filePath(QStringLiteral("worksheet-dialog.png")));
        dialog->reject();
      });
    });
    QVERIFY(!ChooseWorksheet(nullptr, link).has_value());
    QVERIFY(shown.has_value());
    const auto describe = [](const WorksheetOptions& o) {
      QStringList ask;
      for (int position : o.ask) ask << QString::number(position);
      return QStringLiteral("%1 %2 [%3] %4 v%5 s%6 %7 %8点 %9")
          .arg(o.layout == WorksheetLayout::Test ? "test" : "drill", ChoiceLabel(o.labels, 0),
               ask.join(QLatin1Char(',')), o.instruction.value_or(QStringLiteral("-")))
          .arg(o.variants)
          .arg(o.seed)
          .arg(o.section)
          .arg(o.points)
          .arg(o.nameLine ? "名前欄" : "-");
    };
    QCOMPARE(describe(*shown), QStringLiteral("test ア [2] 並べ替えよ v2 s4242 1 2点 名前欄"));
    QCOMPARE(describe(*shown), describe(first->options));

    const QString other = dir_.filePath(QStringLiteral("other.qvl"));
    QVERIFY(QFile::copy(path_, other));
    QVERIFY(!RememberedWorksheet(other));
  }

  // The worksheet button twice, as a teacher prints for the class and then
  // for herself: 問題用紙だけ as A and B, then 解答だけ with nothing changed.
  // Both come from one deal: the key of each version is the key of that
  // version's sheet, as one print job of both would have them.
  void sheetsPrintedFirstAndKeysAfterMatch() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    QPushButton* button = ButtonNamed(window, QStringLiteral("ワークシートの印刷プレビュー"));
    QStringList proposed;
    SetPdfDialogRunner([&proposed](QFileDialog& dialog) {
      proposed << dialog.selectedFiles().value(0);
      return int(QDialog::Accepted);
    });
    const auto print = [&](const QString& part, bool versions) {
      QTimer::singleShot(0, [part, versions] {
        WhenShown<WorksheetPartsDialog>([part, versions](WorksheetPartsDialog* dialog) {
          if (versions) {
            Named<QComboBox>(*dialog, QStringLiteral("形式"))->setCurrentIndex(1);
            Named<QComboBox>(*dialog, QStringLiteral("版"))->setCurrentIndex(1);
            Named<QComboBox>(*dialog, QStringLiteral("選択肢の記号"))->setCurrentIndex(3);
          }
          Named<QRadioButton>(*dialog, part)->click();
          QTimer::singleShot(0, [] { SavePdfFromPreview(); });
          dialog->accept();
        });
      });
      button->click();
    };
    print(QStringLiteral("問題用紙だけ"), true);
    print(QStringLiteral("解答だけ"), false);
    // Beside the set, and the key under a name of its own.
    QCOMPARE(proposed, (QStringList{dir_.filePath(QStringLiteral("set.pdf")),
                                    dir_.filePath(QStringLiteral("set_解答.pdf"))}));

    // One job of both parts with the choices kept: its sheets and keys.
    const std::optional<WorksheetOptions> kept = RememberedWorksheet(path_);
    QVERIFY(kept && kept->variants == 2);
    const std::unique_ptr<CheckedFile> file = LoadCheckedFile(path_);
    const OutputPlan plan = PlanOutput(file->check, OutputKind::Worksheet);
    const QString both = dir_.filePath(QStringLiteral("both.pdf"));
    QVERIFY(!SaveWorksheetPdf(path_, both, *file->set, plan, *kept, WorksheetParts::SheetAndKey));
    const std::vector<WorksheetVersion> versions = MakeVersions(plan.problems, *kept);
    QCOMPARE(versions.size(), std::size_t{2});
    QVERIFY(versions[0].problems[0].shown != versions[1].problems[0].shown ||
            versions[0].problems[1].shown != versions[1].problems[1].shown);

    const std::optional<QStringList> sheets = PdfPages(proposed.value(0));
    if (!sheets) QSKIP("pdftotext not found: the printed pages were not read back");
    const std::optional<QStringList> keys = PdfPages(proposed.value(1));
    const std::optional<QStringList> whole = PdfPages(both);
    QVERIFY(!sheets->isEmpty() && !keys->isEmpty());
    QCOMPARE(whole->size(), sheets->size() + keys->size());
    QCOMPARE(whole->mid(0, sheets->size()), *sheets);
    QCOMPARE(whole->mid(sheets->size()), *keys);
    QVERIFY(keys->constLast().contains(QStringLiteral("解答（B）")));
    if (const QString pictures = Pictures(); !pictures.isEmpty())
      for (const QString& pdf : proposed)
        QFile::copy(pdf, QDir(pictures).filePath(QFileInfo(pdf).fileName()));
  }

  // Without a printer, Qt's print button can only make a file: it saves
  // the PDF as "PDF に保存" does, beside the set rather than in the home
  // folder.
  void printWithoutAPrinterSavesBesideTheSet() {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
      QSKIP("a printer is installed: printing would print");
    const std::unique_ptr<CheckedFile> file = LoadCheckedFile(path_);
    const OutputPlan plan = PlanOutput(file->check, OutputKind::Worksheet);
    std::unique_ptr<QPrintPreviewDialog> preview(
        MakeWorksheetPreview(nullptr, *file->set, plan, {}, WorksheetParts::Sheet, path_));
    QStringList proposed;
    SetPdfDialogRunner([&proposed](QFileDialog& dialog) {
      proposed << dialog.selectedFiles().value(0);
      return int(QDialog::Accepted);
    });
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QAction* print = nullptr;
    for (QAction* action : preview->findChild<QToolBar*>()->actions())
      if (action->text() == printText) print = action;
    QVERIFY(print != nullptr);
    print->trigger();
    QCOMPARE(proposed, QStringList{dir_.filePath(QStringLiteral("set.pdf"))});
    QVERIFY(QFileInfo(proposed.value(0)).size() > 0);
  }

  // Two or more rows selected are what the outputs take, and the window
  // and the dialogs say so; one row is only the problem looked at, so the
  // whole set goes out.
  void selectedRowsAreWhatTheOutputsTake() {
    PublishWindow window;
    window.show();
    window.OpenSet(path_);
    QTableView* table = window.Table();
    const auto select = [&](std::initializer_list<int> rows) {
      table->clearSelection();
      for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    QString title;
    SetSaveDialogRunner([&title](QFileDialog& dialog) {
      title = dialog.windowTitle();
      return int(QDialog::Accepted);
    });
    QPushButton* moodle = ButtonNamed(window, QStringLiteral("Moodle XML に書き出す"));
    auto* said = Named<QLabel>(window, QStringLiteral("書き出す問題"));

    select({1, 3});
    QCOMPARE(window.Chosen().numbers, (std::vector<std::int32_t>{2, 4}));
    QCOMPARE(said->text(), QStringLiteral("選んだ 2 問で書き出します（1 行だけの選択なら全問）"));
    QCOMPARE(moodle->toolTip(), QStringLiteral("選んだ 2 問でMoodle XML に書き出す"));
    moodle->click();
    QCOMPARE(title, QStringLiteral("選んだ 2 問でMoodle XML に書き出す"));
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("outputResult"));
    QVERIFY(box != nullptr);
    QVERIFY2(box->text().startsWith(QStringLiteral("2 問を")), qPrintable(box->text()));
    QCOMPARE(box->windowTitle(), title);
    delete box;

    select({2});
    QVERIFY(window.Chosen().All());
    QCOMPARE(said->text(), QString());
    moodle->click();
    QCOMPARE(title, QStringLiteral("Moodle XML に書き出す"));
    box = window.findChild<QMessageBox*>(QStringLiteral("outputResult"));
    QVERIFY(box != nullptr);
    QVERIFY2(box->text().startsWith(QStringLiteral("4 問を")), qPrintable(box->text()));
    delete box;

    // The worksheet dialog names the choice too.
    select({0, 1, 2});
    QString question;
    QTimer::singleShot(0, [&question] {
      WhenShown<WorksheetPartsDialog>([&question](WorksheetPartsDialog* dialog) {
        question = dialog->findChild<QLabel*>(QStringLiteral("question"))->text();
        dialog->reject();
      });
    });
    ButtonNamed(window, QStringLiteral("ワークシートの印刷プレビュー"))->click();
    QCOMPARE(question, QStringLiteral("選んだ 3 問で印刷します。印刷するものを選んでください。"));
  }

 private:
  // Saves the preview's PDF once its pages are laid out, then closes it.
  static void SavePdfFromPreview() {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
    if (pages == nullptr || pages->pageCount() == 0) {
      QTimer::singleShot(10, [] { SavePdfFromPreview(); });
      return;
    }
    QAction* save = nullptr;
    for (QAction* action : preview->findChild<QToolBar*>()->actions())
      if (action->objectName() == QLatin1String("savePdf")) save = action;
    QVERIFY(save != nullptr);
    save->trigger();
    preview->reject();
  }

  void Write(const std::vector<ProblemLines>& problems) {
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(FileBytes(SetLines(problems, cp932::FromUnicode(u"第3課 並べ替え"))));
  }

  QTemporaryDir settings_;
  QTemporaryDir dir_;
  QString path_;
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallWindowFaceSubstitutes();
  WorksheetDialogTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "worksheet_dialog_test.moc"
