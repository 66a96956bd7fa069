/*
 * The main window: it opens a problem file, checks it, lists its problems in a filterable and
 * sortable table, and shows the selected problem as the learner sees it. OpenSet and Recheck load
 * into file_ and call ShowCheck, which points the model at the new check, enables the buttons,
 * fills the set-wide lines and status bar, and reselects a row. The table's current row drives
 * ShowSelected (the detail pane), and its selection drives ShowChosen and Chosen, which decide
 * which problems the output buttons pass on. The model must be detached from the old check before
 * file_ is replaced, and the file watcher calls Recheck whenever the file changes.
 */
#include "publish_app/window/publish_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "publish/common/shown_text.h"
#include "publish/output/output_text.h"
#include "publish_app/window/import_dialog.h"
#include "publish_app/window/output_actions.h"
#include "publish_app/window/problem_detail.h"
#include "publish_app/window/results_window.h"
#include "publish_app/window/window_actions.h"
#include "publish_app/window/window_finding_text.h"
#include "ui/window_fonts.h"

namespace {

// Used as the accessible name and, followed by the opened file's full path, as the window title.
const QString kTitle = QStringLiteral("Quorvel Publish");

QLabel* TextLabel(const QString& accessibleName, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAccessibleName(accessibleName);
  label->setWordWrap(true);
  // Texts from the problem file are never markup, whatever they look like.
  label->setTextFormat(Qt::PlainText);
  // Reachable and readable from the keyboard, not only with the mouse.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);
  return label;
}

}  // namespace

PublishWindow::PublishWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(kTitle);
  setAccessibleName(kTitle);
  BuildControls();
  // A change reported by the watcher takes the same path as the re-check button.
  connect(&watcher_, &SetFileWatcher::changed, this, &PublishWindow::Recheck);
  // Beside the editor (553 pixels wide) on a screen 1280 pixels wide.
  resize(720, 660);
}

// The table must not outlive the check it shows: the check goes first.
PublishWindow::~PublishWindow() { model_->SetCheck(nullptr); }

void PublishWindow::BuildControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  // The row of the window's own commands, then the row of one button per
  // publishing command.
  auto* commands = new QHBoxLayout;
  auto* open = new QPushButton(QStringLiteral("開く (&O)"), central);
  open->setAccessibleName(QStringLiteral("開く"));
  open->setShortcut(QKeySequence::Open);
  open->setToolTip(QStringLiteral("問題ファイルを開いて検査します (Ctrl+O)"));
  connect(open, &QPushButton::clicked, this, &PublishWindow::ChooseAndOpen);
  commands->addWidget(open);
  recheck_ = new QPushButton(QStringLiteral("再検査 (&R)"), central);
  recheck_->setAccessibleName(QStringLiteral("再検査"));
  recheck_->setShortcut(QKeySequence::Refresh);
  recheck_->setToolTip(QStringLiteral("ファイルを読み直して検査します (F5)"));
  // Stays disabled until ShowCheck sees a file, loaded or not.
  recheck_->setEnabled(false);
  connect(recheck_, &QPushButton::clicked, this, &PublishWindow::Recheck);
  commands->addWidget(recheck_);
  // The lambda reads runDialog_ when the import runs, so a runner set later still applies, and an
  // imported file opens like any other.
  commands->addWidget(MakeImportButton(
      central, [this] { return runDialog_; }, [this](const QString& path) { OpenSet(path); }));
  commands->addStretch();
  column->addLayout(commands);
  // The outputs in a row of their own, so that the window stays narrow
  // enough to sit beside the editor however many there are.
  auto* outputs = new QHBoxLayout;
  for (const WindowAction& action : WindowActions()) {
    auto* button = new QPushButton(QString::fromUtf16(action.caption), central);
    button->setAccessibleName(QString::fromUtf16(action.accessibleName));
    button->setEnabled(false);
    // run is copied into the slot because action refers only to the list being looped over.
    const auto run = action.run;
    // The plain caption is kept on the button so ShowChosen can rebuild its tooltip.
    button->setProperty("caption", QString::fromUtf16(action.accessibleName));
    connect(button, &QPushButton::clicked, this, [this, run] {
      // Chosen() is read at click time, so the output takes whatever rows are selected at that
      // moment.
      if (file_ && file_->Loaded()) run(this, file_->path, Chosen());
    });
    outputs->addWidget(button);
    actionButtons_.push_back(button);
  }
  outputs->addStretch();
  column->addLayout(outputs);

  title_ = TextLabel(QStringLiteral("問題集の題名"), central);
  title_->setFont(WindowFont(15, true));
  title_->hide();
  column->addWidget(title_);

  setFindings_ = TextLabel(QStringLiteral("ファイル全体の指摘"), central);
  setFindings_->hide();
  column->addWidget(setFindings_);

  model_ = new ProblemTableModel(this);
  const QStyle* style = QApplication::style();
  // Order matters: the model indexes these by severity, with the apply icon for no finding.
  model_->SetIcons({style->standardIcon(QStyle::SP_MessageBoxCritical),
                    style->standardIcon(QStyle::SP_MessageBoxWarning),
                    style->standardIcon(QStyle::SP_MessageBoxInformation),
                    style->standardIcon(QStyle::SP_DialogApplyButton)});
  // The view sees only proxy rows, so a view row must go through mapToSource before it names a
  // problem in the check.
  filtered_ = new ProblemFilterModel(this);
  filtered_->setSourceModel(model_);

  auto* splitter = new QSplitter(Qt::Vertical, central);
  auto* tablePane = new QWidget(splitter);
  auto* tableColumn = new QVBoxLayout(tablePane);
  tableColumn->setContentsMargins(0, 0, 0, 0);
  auto* tableRow = new QHBoxLayout;
  auto* tableLabel = new QLabel(QStringLiteral("問題 (&T)"), tablePane);
  auto* filterLabel = new QLabel(QStringLiteral("表示 (&V)"), tablePane);
  filter_ = new QComboBox(tablePane);
  filter_->setAccessibleName(QStringLiteral("表示する問題"));
  for (const ProblemFilterChoice& choice : kProblemFilters)
    filter_->addItem(QString::fromUtf16(choice.caption), static_cast<int>(choice.filter));
  filterLabel->setBuddy(filter_);
  tableRow->addWidget(tableLabel);
  tableRow->addStretch();
  // What comes back from the practice page, beside the table; the row of
  // commands above stays as narrow as the window beside the editor.
  results_ = MakeResultsButton(
      tablePane, [this] { return file_ && file_->Loaded() ? file_->path : QString(); },
      [this] { return runDialog_; });
  results_->setEnabled(false);
  tableRow->addWidget(results_);
  tableRow->addWidget(filterLabel);
  tableRow->addWidget(filter_);
  table_ = new QTableView(tablePane);
  tableLabel->setBuddy(table_);
  table_->setAccessibleName(QStringLiteral("問題の一覧"));
  table_->setModel(filtered_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be selected; two or more become the problems the outputs take.
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table instead of walking its cells.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(ProblemTableModel::EnglishColumn,
                                                   QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(ProblemTableModel::NumberColumn,
                                                   QHeaderView::ResizeToContents);
  table_->setColumnWidth(ProblemTableModel::StatusColumn, 90);
  table_->setColumnWidth(ProblemTableModel::RulesColumn, 180);
  // A click on a heading sorts by that column; by number to begin with.
  table_->setSortingEnabled(true);
  table_->sortByColumn(ProblemTableModel::NumberColumn, Qt::AscendingOrder);
  // The current row feeds the detail pane, and the selection feeds the chosen count and the button
  // tooltips.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &PublishWindow::ShowSelected);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &PublishWindow::ShowChosen);
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
    filtered_->SetFilter(static_cast<ProblemFilter>(filter_->currentData().toInt()));
    // A filter that hides every selected row would leave the pane empty, so the first remaining
    // row is selected.
    if (table_->selectionModel()->selectedRows().isEmpty() && filtered_->rowCount() > 0)
      table_->selectRow(0);
    ShowSelected();
  });
  auto* copy = new QAction(QStringLiteral("コピー"), table_);
  copy->setShortcut(QKeySequence::Copy);
  // Ctrl+C copies rows only while the table has focus, leaving the labels' own text copying alone.
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, &PublishWindow::CopySelectedRows);
  table_->addAction(copy);
  tableColumn->addLayout(tableRow);
  tableColumn->addWidget(table_);

  // The problem as the learner sees it, then what the check recovered; it
  // scrolls rather than clip a long answer or many findings.
  auto* detailScroll = new QScrollArea(splitter);
  detailScroll->setWidgetResizable(true);
  detailScroll->setFrameShape(QFrame::StyledPanel);
  // The labels inside take focus themselves, so the scroll area stays out of the tab order.
  detailScroll->setFocusPolicy(Qt::NoFocus);
  auto* detail = new QWidget(detailScroll);
  auto* detailColumn = new QVBoxLayout(detail);
  heading_ = TextLabel(QStringLiteral("問題番号"), detail);
  heading_->setFont(WindowFont(15, true));
  japanese_ = TextLabel(QStringLiteral("和文"), detail);
  japanese_->setFont(WindowFont(15, true));
  auto* sentence = new QHBoxLayout;
  start_ = TextLabel(QStringLiteral("文頭"), detail);
  // The start, tiles and end stay on one line, the way the learner sees the sentence.
  start_->setWordWrap(false);
  start_->setFont(WindowFont(15, true));
  tiles_ = new QHBoxLayout;
  end_ = TextLabel(QStringLiteral("文末"), detail);
  end_->setWordWrap(false);
  end_->setFont(WindowFont(15, true));
  sentence->addWidget(start_);
  sentence->addLayout(tiles_);
  sentence->addWidget(end_);
  sentence->addStretch();
  answer_ = TextLabel(QStringLiteral("答え"), detail);
  answer_->setFont(WindowFont(15, false));
  findings_ = TextLabel(QStringLiteral("この問題の指摘"), detail);
  cut_ = TextLabel(QStringLiteral("表示の省略"), detail);
  cut_->hide();
  detailColumn->addWidget(heading_);
  detailColumn->addWidget(japanese_);
  detailColumn->addLayout(sentence);
  detailColumn->addWidget(answer_);
  detailColumn->addWidget(findings_);
  detailColumn->addWidget(cut_);
  detailColumn->addStretch();
  detailScroll->setWidget(detail);
  splitter->addWidget(tablePane);
  splitter->addWidget(detailScroll);
  // The table gets three parts of the height to the detail's two.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  column->addWidget(splitter, 1);

  summary_ = new QLabel(QStringLiteral("問題ファイルを開いてください (Ctrl+O)"), this);
  summary_->setTextFormat(Qt::PlainText);
  summary_->setAccessibleName(QStringLiteral("検査の結果"));
  // The summary takes the spare width; the chosen count stays at the right as a permanent widget.
  statusBar()->addWidget(summary_, 1);
  chosen_ = new QLabel(this);
  chosen_->setTextFormat(Qt::PlainText);
  chosen_->setAccessibleName(QStringLiteral("書き出す問題"));
  statusBar()->addPermanentWidget(chosen_);

  auto* quit = new QAction(QStringLiteral("閉じる"), this);
  quit->setShortcut(QKeySequence::Quit);
  // The standard quit shortcut closes this window.
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);

  setCentralWidget(central);
  // The tab order follows the rows as laid out: commands, outputs, results, filter, table.
  setTabOrder(open, recheck_);
  QWidget* last = recheck_;
  for (QPushButton* button : actionButtons_) {
    setTabOrder(last, button);
    last = button;
  }
  setTabOrder(last, results_);
  setTabOrder(results_, filter_);
  setTabOrder(filter_, table_);
  // With no file yet, this clears the detail pane.
  ShowSelected();
}

void PublishWindow::ChooseAndOpen() {
  // Starts in the open file's folder; with nothing open, an empty folder leaves the choice to the
  // dialog.
  const QString folder = file_ ? QFileInfo(file_->path).absolutePath() : QString();
  QFileDialog dialog(this, QStringLiteral("問題ファイルを開く"), folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(
      {QStringLiteral("問題ファイル (*.qvl *.dat)"), QStringLiteral("すべてのファイル (*)")});
  // A set runDialog_ answers the dialog in place of the modal exec().
  const int result = runDialog_ ? runDialog_(dialog) : dialog.exec();
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenSet(dialog.selectedFiles().constFirst());
}

void PublishWindow::OpenSet(const QString& path) {
  model_->SetCheck(nullptr);  // before the old check goes
  // file_ is replaced even when the file cannot be read; ShowCheck then shows the failure.
  file_ = LoadCheckedFile(path);
  // The path is watched even when reading failed, so saving a corrected file re-checks it.
  watcher_.Watch(path);
  setWindowTitle(kTitle + QStringLiteral(" - ") + QFileInfo(path).absoluteFilePath());
  // Selects problem 1 when it is shown, else the first row.
  ShowCheck(1);
  table_->setFocus();
}

void PublishWindow::Recheck() {
  if (!file_) return;
  int number = 0;
  const QModelIndex current = table_->currentIndex();
  // The problem number is kept rather than the row, since rows can move when the file changes.
  if (current.isValid())
    number = filtered_->index(current.row(), ProblemTableModel::NumberColumn).data().toInt();
  const QString path = file_->path;
  // F5 also mends a watch that a removed folder or a lost event broke.
  watcher_.Rearm();
  model_->SetCheck(nullptr);  // before the old check goes
  file_ = LoadCheckedFile(path);
  ShowCheck(number);
}

void PublishWindow::ShowCheck(int selectNumber) {
  // Re-check stays available for a file that failed to load, so it can be tried again once the
  // file is fixed; the other buttons need a loaded set.
  model_->SetCheck(file_ && file_->Loaded() ? &file_->check : nullptr);
  recheck_->setEnabled(file_ != nullptr);
  for (QPushButton* button : actionButtons_) button->setEnabled(file_ && file_->Loaded());
  results_->setEnabled(file_ && file_->Loaded());

  QStringList setLines;
  if (file_ && !file_->Loaded())
    setLines.append(
        QStringLiteral("ファイル %1 を読めません: %2").arg(file_->path, file_->failure));
  if (file_ && file_->Loaded())
    for (const Finding& finding : file_->check.findings)
      if (finding.problem == 0) setLines.append(WindowFindingText(finding));
  if (file_ && file_->Loaded()) {
    // The title is trimmed and shortened like any field; an empty title gets the "（題名なし）"
    // placeholder.
    const QString title = ShownField(TrimBlanks(file_->set->title)).text;
    title_->setText(title.isEmpty() ? QStringLiteral("（題名なし）") : title);
  }
  title_->setVisible(file_ && file_->Loaded());
  setFindings_->setText(setLines.join(QLatin1Char('\n')));
  setFindings_->setVisible(!setLines.isEmpty());

  if (file_ && file_->Loaded()) {
    const SetCheck& check = file_->check;
    summary_->setText(QStringLiteral("%1 問: エラー %2, 警告 %3, 注記 %4")
                          .arg(check.problems.size())
                          .arg(check.Count(Severity::Error))
                          .arg(check.Count(Severity::Warning))
                          .arg(check.Count(Severity::Note)));
  } else {
    // Empty before any file is opened.
    summary_->setText(file_ ? QStringLiteral("読めませんでした") : QString());
  }

  // Example: after a reload, number 7 selects its row if it is still shown; if it was filtered
  // out, row 0 is selected, and an empty table selects nothing.
  int row = filtered_->rowCount() > 0 ? 0 : -1;
  for (int r = 0; r < filtered_->rowCount(); ++r)
    if (filtered_->index(r, ProblemTableModel::NumberColumn).data().toInt() == selectNumber)
      row = r;
  if (row >= 0) table_->selectRow(row);
  ShowSelected();
  ShowChosen();
  // Emitted only after the table, the labels and the status bar show the new check.
  emit checked();
}

void PublishWindow::ShowSelected() {
  // takeAt(0) until it returns null empties the row; the tile label and its layout item are both
  // deleted.
  while (QLayoutItem* item = tiles_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const QModelIndex current = table_->currentIndex();
  if (!file_ || !file_->Loaded() || !current.isValid()) {
    for (QLabel* label : {heading_, japanese_, start_, end_, answer_, findings_, cut_})
      label->clear();
    cut_->hide();
    return;
  }
  // The view row is mapped to the source row, which is the problem's index in the check.
  const auto row = static_cast<std::size_t>(filtered_->mapToSource(current).row());
  const ProblemDetail detail = DescribeProblem(file_->check, row);
  heading_->setText(detail.heading);
  japanese_->setText(detail.japanese);
  start_->setText(detail.sentenceStart);
  for (const ChoiceTile& tile : detail.tiles) {
    auto* label = new QLabel(tiles_->parentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setText(tile.text);
    // Named by box number, such as tile3, so each tile can be found by name.
    label->setObjectName(QStringLiteral("tile%1").arg(tile.number));
    label->setAccessibleName(QStringLiteral("選択肢 %1: %2").arg(tile.number).arg(tile.text));
    label->setFont(WindowFont(15, true));
    label->setFrameShape(QFrame::Box);
    label->setMargin(4);
    label->setAutoFillBackground(true);
    // The base colour behind a framed label makes each choice look like a tile.
    label->setBackgroundRole(QPalette::Base);
    tiles_->addWidget(label);
  }
  end_->setText(detail.sentenceEnd);
  answer_->setText(detail.answer);
  findings_->setText(detail.findings.join(QLatin1Char('\n')));
  cut_->setText(detail.cut);
  cut_->setVisible(!detail.cut.isEmpty());
}

ProblemChoice PublishWindow::Chosen() const {
  ProblemChoice chosen;
  const QModelIndexList rows =
      table_->selectionModel()->selectedRows(ProblemTableModel::NumberColumn);
  // A single selected row is just the problem being looked at, so it chooses nothing and the
  // outputs take every problem.
  if (rows.size() < 2) return chosen;
  for (const QModelIndex& index : rows) chosen.numbers.push_back(index.data().toInt());
  // Numbers come in selection order and are sorted ascending.
  std::sort(chosen.numbers.begin(), chosen.numbers.end());
  return chosen;
}

// The buttons say what they take, so that a selection left over from
// looking at problems is never printed unnoticed.
void PublishWindow::ShowChosen() {
  const ProblemChoice chosen = Chosen();
  chosen_->setText(chosen.All()
                       ? QString()
                       : QStringLiteral("選んだ %1 問で書き出します（1 行だけの選択なら全問）")
                             .arg(chosen.numbers.size()));
  for (QPushButton* button : actionButtons_)
    button->setToolTip(ChosenCaption(chosen, button->property("caption").toString()));
}

void PublishWindow::CopySelectedRows() {
  // The set removes duplicates and orders the rows top to bottom as the view shows them.
  std::set<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    rows.insert(index.row());
  // With no selection, the current row is copied alone.
  if (rows.empty() && table_->currentIndex().isValid()) rows.insert(table_->currentIndex().row());
  QStringList lines;
  for (int row : rows) {
    QStringList cells;
    for (int column = 0; column < ProblemTableModel::ColumnCount; ++column)
      cells.append(filtered_->index(row, column).data().toString());
    // The row's findings are joined with " / " to fit on one tab-separated line after the four
    // columns, and every line ends with a newline.
    cells.append(filtered_->index(row, 0)
                     .data(ProblemTableModel::FindingsRole)
                     .toString()
                     .replace(QLatin1Char('\n'), QStringLiteral(" / ")));
    lines.append(cells.join(QLatin1Char('\t')));
  }
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}
