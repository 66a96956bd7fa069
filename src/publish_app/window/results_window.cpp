/*
 * Tallies a class's results against one problem set and shows them as a heading, notices, a class
 * table, a rate chart and a problem table with detail. The set and its hash are read once, at
 * construction. The chosen files and folders accumulate in paths_, and every addition tallies all
 * of them again. ShowTally then redraws everything from tally_ and hands over to ShowProblems,
 * which rebuilds the chart and problem table in problemOrder_. The chart and the table both lead
 * to ShowProblem with a row index, so bar i is always row i. Export writes the same rows the class
 * table shows.
 */
#include "publish_app/window/results_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "publish/common/output_file.h"
#include "publish/results/tally_sheet.h"
#include "publish_app/window/rate_chart.h"

namespace {

// A wrapped label whose text can be selected by mouse or keyboard, used for anything taken from
// the set or from learners.
QLabel* PlainLabel(const QString& accessibleName, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAccessibleName(accessibleName);
  label->setWordWrap(true);
  // Learners' names and the set's texts are never markup, whatever they look like.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return label;
}

// A read-only table that selects one whole row at a time, with row height set from the font's
// height plus 6 px.
QTableView* TableView(const QString& accessibleName, QStandardItemModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setAccessibleName(accessibleName);
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->verticalHeader()->hide();
  view->setWordWrap(false);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  return view;
}

// Wraps one cell's text with the given alignment, left and vertically centred by default.
QStandardItem* Item(const QString& text,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new QStandardItem(text);
  item->setTextAlignment(alignment);
  // A cell is text, shown as it is; no tooltip that Qt might read as markup.
  item->setToolTip(QString());
  return item;
}

// lround rounds halves away from zero: 0.425 gives "43%".
QString Percent(double rate) { return QStringLiteral("%1%").arg(std::lround(rate * 100)); }

}  // namespace

ResultsWindow::ResultsWindow(const QString& setPath, QWidget* parent)
    : QWidget(parent, Qt::Window), setPath_(setPath) {
  setWindowTitle(QStringLiteral("結果を集計 - %1").arg(QFileInfo(setPath).fileName()));
  setAccessibleName(QStringLiteral("結果を集計"));
  // The set and its hash are taken once here; every later tally uses these values.
  set_ = LoadCheckedFile(setPath);
  QString error;
  // error is read only when the set loaded but no hash came back. A load failure takes precedence
  // over a hash failure.
  if (const std::optional<QString> hash = SetFileHash(setPath, error)) setHash_ = *hash;
  // A non-empty setFailure_ makes ShowTally show only this failure, and Retally never tallies
  // without both a loaded set and a hash.
  if (!set_->Loaded())
    setFailure_ = set_->failure;
  else if (setHash_.isEmpty())
    setFailure_ = error;

  auto* column = new QVBoxLayout(this);
  auto* commands = new QHBoxLayout;
  auto* files = new QPushButton(QStringLiteral("ファイルを追加... (&F)"), this);
  files->setAccessibleName(QStringLiteral("結果ファイルを追加"));
  connect(files, &QPushButton::clicked, this, &ResultsWindow::ChooseFiles);
  auto* folder = new QPushButton(QStringLiteral("フォルダーを追加... (&D)"), this);
  folder->setAccessibleName(QStringLiteral("結果のフォルダーを追加"));
  connect(folder, &QPushButton::clicked, this, &ResultsWindow::ChooseFolder);
  export_ = new QPushButton(QStringLiteral("表を書き出す... (&E)"), this);
  export_->setAccessibleName(QStringLiteral("集計表を書き出す"));
  // Export stays disabled until a tally holds at least one learner; ShowTally keeps this in step.
  export_->setEnabled(false);
  connect(export_, &QPushButton::clicked, this, &ResultsWindow::ChooseAndExport);
  hardest_ = new QCheckBox(QStringLiteral("難しい順 (&H)"), this);
  hardest_->setAccessibleName(QStringLiteral("問題を正答率の低い順に並べる"));
  // Toggling the box goes through SetHardestFirst, the same method a caller can use directly.
  connect(hardest_, &QCheckBox::toggled, this, &ResultsWindow::SetHardestFirst);
  for (QWidget* w : {static_cast<QWidget*>(files), static_cast<QWidget*>(folder),
                     static_cast<QWidget*>(export_)})
    commands->addWidget(w);
  commands->addStretch();
  commands->addWidget(hardest_);
  column->addLayout(commands);

  heading_ = PlainLabel(QStringLiteral("集計の概要"), this);
  column->addWidget(heading_);
  notices_ = new QPlainTextEdit(this);
  notices_->setAccessibleName(QStringLiteral("除いた結果と注意"));
  notices_->setReadOnly(true);
  // The notices box is capped at four lines and stays hidden while there are no notices.
  notices_->setMaximumHeight(notices_->fontMetrics().lineSpacing() * 4 + 12);
  notices_->hide();
  column->addWidget(notices_);

  auto* split = new QSplitter(Qt::Vertical, this);
  classModel_ = new QStandardItemModel(this);
  classTable_ = TableView(QStringLiteral("クラスの表"), classModel_, split);
  split->addWidget(classTable_);
  auto* lower = new QWidget(split);
  auto* lowerColumn = new QVBoxLayout(lower);
  lowerColumn->setContentsMargins(0, 0, 0, 0);
  chart_ = new RateChart(lower);
  lowerColumn->addWidget(chart_);
  problemModel_ = new QStandardItemModel(this);
  problemTable_ = TableView(QStringLiteral("問題ごとの表"), problemModel_, lower);
  lowerColumn->addWidget(problemTable_, 1);
  detail_ = PlainLabel(QStringLiteral("選んだ問題の詳細"), lower);
  detail_->setFrameShape(QFrame::StyledPanel);
  detail_->setMinimumHeight(detail_->fontMetrics().lineSpacing() * 4);
  detail_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  lowerColumn->addWidget(detail_);
  split->addWidget(lower);
  // The class table gets three parts of the height and the chart, problem table and detail get
  // two.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  column->addWidget(split, 1);
  // A bar's index is its position in problemOrder_, which is also its table row. ShowProblem is
  // called directly because selecting the row that is already current emits no currentRowChanged.
  connect(chart_, &RateChart::picked, this, [this](int index) {
    problemTable_->selectRow(index);
    ShowProblem(index);
  });
  connect(problemTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { ShowProblem(current.row()); });
  resize(900, 860);
  // The first display shows either the set's failure or the prompt to add results, because tally_
  // is still empty.
  ShowTally();
}

ResultsWindow::~ResultsWindow() = default;

int ResultsWindow::RunDialog(QFileDialog& dialog) {
  // An injected runner answers the dialog in place of the modal exec.
  return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

void ResultsWindow::ChooseFiles() {
  QFileDialog dialog(
      this, QStringLiteral("結果ファイルを開く"), QFileInfo(setPath_).path(),
      QStringLiteral("結果ファイルと結果コード (*.json *.txt);;すべてのファイル (*)"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (RunDialog(dialog) == QDialog::Accepted) AddPaths(dialog.selectedFiles());
}

void ResultsWindow::ChooseFolder() {
  QFileDialog dialog(this, QStringLiteral("結果のフォルダーを開く"), QFileInfo(setPath_).path());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (RunDialog(dialog) == QDialog::Accepted) AddPaths(dialog.selectedFiles());
}

void ResultsWindow::AddPaths(const QStringList& paths) {
  // A path given twice is kept once, compared as exact text.
  for (const QString& path : paths)
    if (!paths_.contains(path)) paths_ << path;
  // Every path so far is read and tallied again, not only the new ones.
  Retally();
}

void ResultsWindow::Retally() {
  // Without a loaded set and a hash, tally_ keeps its last value and ShowTally shows the failure.
  if (set_->Loaded() && !setHash_.isEmpty())
    tally_ = TallyClass(*set_->set, setHash_, ReadResultsPaths(paths_));
  ShowTally();
}

QString ResultsWindow::NoticeText() const {
  QStringList lines;
  for (ResultsNotice notice : tally_.notices) {
    // The files were chosen here: their names say enough, the folders only crowd the box.
    notice.source = QFileInfo(notice.source).fileName();
    if (!notice.other.isEmpty()) notice.other = QFileInfo(notice.other).fileName();
    lines << NoticeJapanese(notice);
  }
  return lines.join(QLatin1Char('\n'));
}

void ResultsWindow::ShowTally() {
  // A set failure replaces the whole display, and the tables, chart and notices are left as they
  // are.
  if (!setFailure_.isEmpty()) {
    heading_->setText(
        QStringLiteral("%1: 問題ファイルが読めません (%2)").arg(setPath_, setFailure_));
    return;
  }
  const QString title = set_->Loaded() ? tally_.title : QString();
  if (tally_.learners.empty()) {
    heading_->setText(
        QStringLiteral("「%1」の結果ファイル (.json) か結果コードを貼ったテキスト (.txt) を、"
                       "ファイルかフォルダーで追加してください。")
            .arg(title.isEmpty() ? QFileInfo(setPath_).fileName() : title));
  } else {
    heading_->setText(QStringLiteral("「%1」 %2人、%3問")
                          .arg(title)
                          .arg(tally_.learners.size())
                          .arg(tally_.problems.size()));
  }
  notices_->setPlainText(NoticeText());
  notices_->setVisible(!tally_.notices.empty());
  export_->setEnabled(!tally_.learners.empty());

  // The class table as the exported sheet has it.
  const std::vector<SheetRow> rows = TallyRows(tally_);
  classModel_->clear();
  if (!tally_.learners.empty()) {
    const SheetRow& header = rows[1];
    QStringList labels;
    for (const SheetCell& cell : header) labels << cell.text;
    classModel_->setHorizontalHeaderLabels(labels);
    for (std::size_t r = 0; r < tally_.learners.size(); ++r) {
      QList<QStandardItem*> items;
      for (std::size_t c = 0; c < rows[r + 2].size(); ++c) {
        // Every column except index 2 is centred; index 2 stays left-aligned.
        const bool centred = c != 2;
        items << Item(rows[r + 2][c].text,
                      centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      }
      classModel_->appendRow(items);
    }
    classTable_->resizeColumnsToContents();
  }
  ShowProblems();
}

void ResultsWindow::SetHardestFirst(bool hardest) {
  hardestFirst_ = hardest;
  // The box is set only when it differs, so a call from the toggled signal does not set it again,
  // and a direct call still keeps the box in step.
  if (hardest_->isChecked() != hardest) hardest_->setChecked(hardest);
  ShowProblems();
}

void ResultsWindow::ShowProblems() {
  problemOrder_.clear();
  // Hardest-first takes its order from HardestFirst; otherwise the set's own order 0..n-1 is used.
  if (hardestFirst_) {
    problemOrder_ = HardestFirst(tally_);
  } else {
    for (std::size_t i = 0; i < tally_.problems.size(); ++i) problemOrder_.push_back(i);
  }
  // clear() also drops the headers, so they are set again on every rebuild.
  problemModel_->clear();
  problemModel_->setHorizontalHeaderLabels(
      {QStringLiteral("問題"), QStringLiteral("正答率"), QStringLiteral("正答/解答"),
       QStringLiteral("最も多い誤答"), QStringLiteral("ヒント"), QStringLiteral("要復習"),
       QStringLiteral("和文")});
  std::vector<RateChart::Bar> bars;
  for (const std::size_t i : problemOrder_) {
    const ProblemTally& p = tally_.problems[i];
    // The first entry of wrongOrders is shown as the most common one, as "words (3人)".
    const QString wrong = p.wrongOrders.empty() ? QString()
                                                : QStringLiteral("%1 (%2人)")
                                                      .arg(p.wrongOrders.front().words)
                                                      .arg(p.wrongOrders.front().count);
    problemModel_->appendRow(
        {Item(QStringLiteral("問%1").arg(p.number), Qt::AlignCenter),
         Item(Percent(p.Rate()), Qt::AlignRight | Qt::AlignVCenter),
         Item(QStringLiteral("%1/%2").arg(p.right).arg(p.answered), Qt::AlignCenter), Item(wrong),
         Item(QString::number(p.hints), Qt::AlignRight | Qt::AlignVCenter),
         Item(p.hard ? QStringLiteral("★") : QString(), Qt::AlignCenter), Item(p.japanese)});
    // Bars are pushed in row order, so the chart's index and the table's row agree.
    bars.push_back({p.number, p.Rate(), p.hard});
  }
  chart_->SetBars(std::move(bars));
  problemTable_->resizeColumnsToContents();
  if (!problemOrder_.empty()) {
    // Each rebuild, including a change of order, selects and shows the first row; the problem
    // chosen before is not kept.
    problemTable_->selectRow(0);
    ShowProblem(0);
  } else {
    // With no problems, the detail is cleared and the chart gets an empty list.
    detail_->clear();
  }
}

void ResultsWindow::ShowProblem(int row) {
  // Rows outside the order, such as -1 from a cleared selection, are ignored.
  if (row < 0 || row >= static_cast<int>(problemOrder_.size())) return;
  const ProblemTally& p = tally_.problems[problemOrder_[static_cast<std::size_t>(row)]];
  QStringList lines{QStringLiteral("問%1  %2").arg(p.number).arg(p.japanese), p.english,
                    QStringLiteral("正答率 %1 (%2人中 %3人が最初の解答で正解)、ヒント %4回 (%5人)")
                        .arg(Percent(p.Rate()))
                        .arg(p.answered)
                        .arg(p.right)
                        .arg(p.hints)
                        .arg(p.hinted)};
  if (p.wrongOrders.empty()) {
    lines << QStringLiteral("誤答はありません。");
  } else {
    lines << QStringLiteral("誤答 (多い順):");
    for (const WrongOrder& wrong : p.wrongOrders)
      lines << QStringLiteral("  %1人  %2").arg(wrong.count, 2).arg(wrong.words);
  }
  detail_->setText(lines.join(QLatin1Char('\n')));
  // The chart highlights the same index as the table row.
  chart_->SetCurrent(row);
}

QString ResultsWindow::DetailText() const { return detail_->text(); }

std::optional<QString> ResultsWindow::ExportTo(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  // The suffix is compared in lower case, so "表.XLSX" is accepted.
  if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx"))
    return QStringLiteral("表のファイル名は .xlsx か .csv で終えてください");
  // If OutputRefusal refuses the output against any input path, that refusal ends the export
  // before anything is written.
  for (const QString& input : paths_)
    if (const std::optional<QString> refusal = OutputRefusal(input, path)) return refusal;
  const std::vector<SheetRow> rows = TallyRows(tally_);
  // The callback fills the device. It fails with TallyXlsx's message if building the workbook
  // fails, and also on a short write.
  return WriteOutputFile(setPath_, path, [&](QIODevice& device, QString& error) {
    QByteArray bytes;
    if (suffix == QLatin1String("csv")) {
      bytes = QByteArray::fromStdString(TallyCsv(rows));
    } else if (const std::optional<QString> made = TallyXlsx(rows, bytes)) {
      error = *made;
      return false;
    }
    return device.write(bytes) == bytes.size();
  });
}

void ResultsWindow::ChooseAndExport() {
  const QFileInfo set(setPath_);
  // The suggested name sits beside the set: "unit3.json" gives "unit3-集計.xlsx".
  QFileDialog dialog(this, QStringLiteral("集計表を書き出す"),
                     set.dir().filePath(set.completeBaseName() + QStringLiteral("-集計.xlsx")),
                     QStringLiteral("Excel ブック (*.xlsx);;CSV (*.csv)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString path = dialog.selectedFiles().constFirst();
  // A name without a suffix takes one from the chosen filter: "表" with the CSV filter becomes
  // "表.csv". Any other suffix is left for ExportTo to refuse.
  if (QFileInfo(path).suffix().isEmpty())
    path += dialog.selectedNameFilter().contains(QLatin1String("csv")) ? QStringLiteral(".csv")
                                                                       : QStringLiteral(".xlsx");
  if (const std::optional<QString> failure = ExportTo(path)) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("結果を集計"), *failure, QMessageBox::Ok,
                    this);
    // The failure text can quote file names, so it is shown as plain text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
}

QPushButton* MakeResultsButton(QWidget* parent, std::function<QString()> setPath,
                               std::function<ResultsWindow::DialogRunner()> runner) {
  auto* button = new QPushButton(QStringLiteral("結果を集計 (&K)"), parent);
  button->setAccessibleName(QStringLiteral("結果を集計"));
  button->setToolTip(
      QStringLiteral("練習ページの結果ファイルと結果コードをクラスの表にまとめます"));
  // setPath and runner are called at each click, so every new window gets the current path and
  // runner. An empty path opens nothing.
  QObject::connect(button, &QPushButton::clicked, button, [button, setPath, runner] {
    const QString path = setPath();
    if (path.isEmpty()) return;
    // Each click opens a separate window, parented to the button's top-level window and deleted
    // when it is closed.
    auto* window = new ResultsWindow(path, button->window());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetDialogRunner(runner());
    window->show();
  });
  return button;
}
