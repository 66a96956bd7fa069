/*
 * Implements the import dialog. A table comes either from pasted text or from a file read whole
 * into tableBytes_. Every change of source, of the first-word option or of the pasted text runs
 * Reimport, which parses the bytes again, imports them with a clock-seeded random source, refills
 * the preview and sets whether saving is allowed. ChooseAndSave turns the last import into set
 * lines, writes them as a new file or appends them to a chosen one, and then emits saved. Editing
 * the box clears tablePath_, and loadingFile_ keeps OpenTable's own setPlainText from counting as
 * an edit.
 */
#include "publish_app/window/import_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "choices/random_source.h"
#include "publish/import/csv_table.h"
#include "publish/import/import_preview.h"
#include "publish/import/import_set.h"
#include "publish/import/table_source.h"
#include "publish_app/window/plain_tooltip.h"
#include "publish_app/window/window_finding_text.h"

ImportDialog::ImportDialog(QWidget* parent, FileDialogRunner runDialog)
    : QDialog(parent), runDialog_(std::move(runDialog)) {
  setWindowTitle(QStringLiteral("表から取り込み"));
  auto* column = new QVBoxLayout(this);
  auto* help = new QLabel(
      QStringLiteral(
          "表計算ソフトの表（和文, 英文 の列）を貼り付けるか、CSV ファイルを開いてください。"
          "英文は前後に空白のある \" / \" で区切るか、区切らずに単語に分けます"
          "（and/or や 9/10 は 1 語のままです）。"),
      this);
  help->setWordWrap(true);
  help->setTextFormat(Qt::PlainText);
  column->addWidget(help);
  auto* row = new QHBoxLayout;
  auto* open = new QPushButton(QStringLiteral("表を開く (&O)"), this);
  open->setAccessibleName(QStringLiteral("表を開く"));
  connect(open, &QPushButton::clicked, this, &ImportDialog::ChooseAndOpen);
  row->addWidget(open);
  noStart_ = new QCheckBox(QStringLiteral("文頭も選択肢にする (&N)"), this);
  noStart_->setAccessibleName(QStringLiteral("文頭も選択肢にする"));
  noStart_->setToolTip(QStringLiteral("最初の語句を小文字にして選択肢に入れ、文頭を空にします"));
  // Toggling reruns the whole import, so the preview follows the box.
  connect(noStart_, &QCheckBox::toggled, this, &ImportDialog::Reimport);
  row->addWidget(noStart_);
  row->addStretch();
  column->addLayout(row);
  auto* setRow = new QHBoxLayout;
  auto* titleLabel = new QLabel(QStringLiteral("題名 (&L)"), this);
  title_ = new QLineEdit(this);
  title_->setAccessibleName(QStringLiteral("題名"));
  title_->setPlaceholderText(QStringLiteral("空なら表のファイル名"));
  title_->setToolTip(QStringLiteral("新しい問題ファイルの 1 行目、印刷される題名です"));
  titleLabel->setBuddy(title_);
  setRow->addWidget(titleLabel);
  setRow->addWidget(title_, 1);
  append_ = new QCheckBox(QStringLiteral("既存の問題ファイルの後ろに追加 (&A)"), this);
  append_->setAccessibleName(QStringLiteral("既存の問題ファイルに追加"));
  append_->setToolTip(
      QStringLiteral("選んだ問題ファイルの問題の後ろに加えます（題名はそのファイルのまま）"));
  // An appended set keeps its own title.
  connect(append_, &QCheckBox::toggled, title_, &QWidget::setDisabled);
  setRow->addWidget(append_);
  column->addLayout(setRow);
  auto* pasteLabel = new QLabel(QStringLiteral("表 (&T)"), this);
  paste_ = new QPlainTextEdit(this);
  paste_->setAccessibleName(QStringLiteral("取り込む表"));
  paste_->setPlaceholderText(QStringLiteral("ここに表を貼り付け（Ctrl+V）"));
  paste_->setTabChangesFocus(true);
  pasteLabel->setBuddy(paste_);
  // An edit detaches the dialog from any opened file: the path is cleared and the box's text, as
  // UTF-8, becomes the table bytes.
  connect(paste_, &QPlainTextEdit::textChanged, this, [this] {
    if (loadingFile_) return;
    tablePath_.clear();
    const QByteArray utf8 = paste_->toPlainText().toUtf8();
    tableBytes_ = TableText(utf8.toStdString());
    Reimport();
  });
  column->addWidget(pasteLabel);
  column->addWidget(paste_, 1);
  auto* previewLabel = new QLabel(QStringLiteral("取り込む問題 (&P)"), this);
  // The verdict first, where it is seen without scrolling; the findings
  // last, stretched over what room is left.
  model_ = new QStandardItemModel(0, 8, this);
  // Eight columns, matching the eight texts Reimport puts in each row.
  model_->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("判定"),
                                     QStringLiteral("和文"), QStringLiteral("英文"),
                                     QStringLiteral("文頭"), QStringLiteral("選択肢"),
                                     QStringLiteral("文末"), QStringLiteral("検査の結果")});
  preview_ = new QTableView(this);
  preview_->setModel(model_);
  preview_->setAccessibleName(QStringLiteral("取り込む問題"));
  // The preview is read-only; changes go through the box, not the cells.
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
  preview_->verticalHeader()->hide();
  preview_->horizontalHeader()->setStretchLastSection(true);
  preview_->setWordWrap(false);
  previewLabel->setBuddy(preview_);
  column->addWidget(previewLabel);
  column->addWidget(preview_, 2);
  summary_ = new QLabel(this);
  summary_->setAccessibleName(QStringLiteral("取り込みの結果"));
  // It names files and quotes the system: never markup.
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  column->addWidget(summary_);
  auto* buttons = new QDialogButtonBox(this);
  save_ = buttons->addButton(QStringLiteral("保存 (&S)"), QDialogButtonBox::AcceptRole);
  save_->setAccessibleName(QStringLiteral("問題ファイルとして保存"));
  // Disabled until Reimport finds at least one problem in an import that is not refused.
  save_->setEnabled(false);
  auto* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
  close->setAccessibleName(QStringLiteral("閉じる"));
  // The dialog closes only when a file was written; a cancel or a failure leaves it open, and a
  // failure shows its reason in the summary.
  connect(save_, &QPushButton::clicked, this, [this] {
    if (ChooseAndSave()) accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  column->addWidget(buttons);
  resize(900, 600);
  // With no bytes yet, this first Reimport leaves the summary empty and save disabled.
  Reimport();
}

// Goes through textChanged, so it behaves like a paste: the file path is dropped and the preview
// rebuilt.
void ImportDialog::SetTableText(const QString& text) { paste_->setPlainText(text); }

bool ImportDialog::OpenTable(const QString& path) {
  TableBytes bytes = ReadTableFile(path);
  // On a read failure the earlier bytes, path and preview stay as they were.
  if (!bytes.failure.isEmpty()) {
    summary_->setText(QStringLiteral("%1 を読めません: %2").arg(path, bytes.failure));
    return false;
  }
  // Read, not mapped: the window keeps the bytes as they were, whatever
  // the file becomes while it shows them.
  tableBytes_ = std::move(bytes.bytes);
  // Parsed here only to choose what the box shows; Reimport parses the same bytes again for the
  // import.
  const SourceTable table = ReadSourceTable(tableBytes_, {});
  tablePath_ = path;
  // The table's name, unless the teacher has typed a title of their own.
  const QString typed = title_->text().trimmed();
  // A title equal to fileTitle_ counts as not typed, so opening a second table replaces the first
  // one's name: after unit1.csv, opening unit2.csv turns "unit1" into "unit2".
  if (typed.isEmpty() || typed == fileTitle_) {
    fileTitle_ = QFileInfo(path).completeBaseName();
    title_->setText(fileTitle_);
  }
  // The box shows the table as read; editing it afterwards edits a copy.
  // A workbook or a UTF-16 or Shift_JIS text is no text the box can show.
  const std::string_view view = tableBytes_.View();
  // The UTF-16 byte-order marks are checked as well as the reported encoding.
  const bool plainUtf8 = table.table && table.table->Encoding() == TableEncoding::Utf8 &&
                         !table.workbook && !view.starts_with("\xFF\xFE") &&
                         !view.starts_with("\xFE\xFF");
  const QString name = QFileInfo(path).fileName();
  // Set around setPlainText so the textChanged handler neither clears tablePath_ nor replaces
  // tableBytes_ with the box's text, which for a workbook or a non-UTF-8 file is only a note.
  loadingFile_ = true;
  paste_->setPlainText(
      plainUtf8        ? QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()))
      : table.workbook ? QStringLiteral("（%1 の最初のシートを読みました）").arg(name)
                       : QStringLiteral("（%1 を %2 として読みました）")
                             .arg(name, view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")
                                            ? QStringLiteral("UTF-16")
                                            : QStringLiteral("Shift_JIS")));
  loadingFile_ = false;
  // Called directly, because the textChanged handler returned early while loading.
  Reimport();
  return true;
}

int ImportDialog::Run(QFileDialog& dialog) {
  // With no runner, the dialog runs modally through exec.
  return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

void ImportDialog::ChooseAndOpen() {
  QFileDialog dialog(this, QStringLiteral("表を開く"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters({QStringLiteral("表 (*.xlsx *.ods *.csv *.tsv *.txt)"),
                         QStringLiteral("すべてのファイル (*)")});
  // Cancelling or choosing nothing leaves the current table in place.
  if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenTable(dialog.selectedFiles().constFirst());
}

std::optional<QString> ImportDialog::ChooseAndSave() {
  // With nothing to save, no dialog is shown and nothing is written.
  if (imported_.problems.empty()) return std::nullopt;
  const bool append = append_->isChecked();
  QFileDialog dialog(this, append ? QStringLiteral("問題を追加する問題ファイル")
                                  : QStringLiteral("問題ファイルとして保存"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({QStringLiteral("問題ファイル (*.qvl *.dat)")});
  // Appending needs a file that exists; a new set may take any name, with .qvl added when no
  // suffix is typed.
  if (append) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("qvl"));
  }
  // Beside the table, where the teacher keeps that lesson's files.
  if (!tablePath_.isEmpty()) {
    dialog.setDirectory(QFileInfo(tablePath_).absolutePath());
    // A table at /lessons/unit3.csv proposes /lessons/unit3.qvl; when appending, only the folder
    // is set.
    if (!append)
      dialog.selectFile(QFileInfo(tablePath_).completeBaseName() + QStringLiteral(".qvl"));
  }
  if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  ImportTarget target;
  target.path = path;
  target.table = tablePath_;
  const QString title = title_->text().trimmed();
  // The title is taken in order from the typed text, then the table's 題名 row, then a default built
  // from the table path ("-" for pasted text) and the target path.
  target.title = !title.isEmpty() ? title
                 : imported_.title
                     ? *imported_.title
                     : DefaultTitle(tablePath_.isEmpty() ? QStringLiteral("-") : tablePath_, path);
  target.append = append;
  // The save dialog has asked before replacing a file.
  target.force = !append;
  const SetLines lines = ImportedSetLines(imported_.problems, target);
  // Writing is skipped when building the lines already failed; either failure ends up in the
  // summary.
  std::optional<QString> failure = lines.failure.isEmpty() ? WriteSet(lines.lines, target)
                                                           : std::optional<QString>(lines.failure);
  if (failure) {
    summary_->setText(QStringLiteral("保存できません: %1").arg(*failure));
    return std::nullopt;
  }
  // Emitted only after a successful write.
  emit saved(path);
  return path;
}

QString ImportDialog::Summary() const { return summary_->text(); }

void ImportDialog::Reimport() {
  // Seeded from the clock on every run, so two reimports of the same table need not give the same
  // result.
  ProgramRandom random;
  random.SeedFromClock();
  ImportOptions options;
  options.noStart = noStart_->isChecked();
  // The bytes are parsed afresh each time; a table that cannot be read gives an empty import.
  const SourceTable table = ReadSourceTable(tableBytes_, {});
  imported_ = table.table ? ImportTable(*table.table, options, random) : TableImport{};
  // A 題名 row names the set, unless the teacher has typed a title of their own.
  const QString typed = title_->text().trimmed();
  // Same rule as in OpenTable: a title equal to fileTitle_ counts as not typed, so a 題名 row
  // overrides a file name but not a title the teacher typed.
  if (imported_.title && (typed.isEmpty() || typed == fileTitle_)) {
    fileTitle_ = *imported_.title;
    title_->setText(fileTitle_);
  }
  // The preview is rebuilt from scratch on every reimport.
  model_->removeRows(0, model_->rowCount());
  for (const PreviewRow& row : PreviewOf(imported_)) {
    QList<QStandardItem*> items;
    for (const QString& text :
         {QString::number(row.row), row.status, row.japanese, row.english, row.start, row.choices,
          row.end, WindowFindingTexts(row.findings)}) {
      // Newlines become full-width spaces so each cell stays on one line, while the tooltip keeps
      // the original text.
      auto* item =
          new QStandardItem(QString(text).replace(QLatin1Char('\n'), QStringLiteral("　")));
      // A cell may hold anything a table holds, markup included: shown as
      // written, never read as rich text.
      item->setToolTip(PlainToolTip(text));
      items.append(item);
    }
    model_->appendRow(items);
  }
  // Columns are sized to their content first and then capped, so a 400-pixel English column
  // shrinks to 160 while a 50-pixel one stays 50.
  preview_->resizeColumnsToContents();
  // Long sentences are cut to a width that leaves the findings in view;
  // the tooltip holds the whole text.
  constexpr int kTextColumnWidth = 160;
  constexpr int kPieceColumnWidth = 70;
  // Columns 2, 3 and 5 hold the Japanese, English and choices; 4 and 6 hold the sentence start and
  // end.
  for (const int column : {2, 3, 5})
    preview_->setColumnWidth(column, std::min(preview_->columnWidth(column), kTextColumnWidth));
  for (const int column : {4, 6})
    preview_->setColumnWidth(column, std::min(preview_->columnWidth(column), kPieceColumnWidth));
  const std::size_t problems = imported_.problems.size();
  QString summary = QStringLiteral("%1 問を取り込めます").arg(problems);
  if (imported_.rowsLeftOut > 0)
    summary += QStringLiteral("。%1 行は取り込めません（保存するとその行は除かれます）")
                   .arg(imported_.rowsLeftOut);
  // When the table cannot be read, the parser's reason replaces the count.
  if (!table.table) summary = QStringLiteral("表を読めません: %1").arg(table.failure);
  // With nothing pasted or opened, no summary is shown at all.
  summary_->setText(tableBytes_.View().empty() ? QString() : summary);
  // A refused import keeps save disabled even when problems were found.
  save_->setEnabled(problems > 0 && !imported_.refused);
}

QPushButton* MakeImportButton(QWidget* parent, std::function<FileDialogRunner()> runner,
                              std::function<void(const QString&)> open) {
  auto* button = new QPushButton(QStringLiteral("取り込み (&I)"), parent);
  button->setAccessibleName(QStringLiteral("表から取り込み"));
  button->setToolTip(QStringLiteral("表計算ソフトの表から問題ファイルを作ります"));
  // The runner is asked for at each click, so the dialog gets whatever file dialog runner the
  // window has at that moment.
  QObject::connect(button, &QPushButton::clicked, button, [button, runner, open] {
    auto* dialog = new ImportDialog(button->window(), runner());
    // Each click makes a new dialog that deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The button is the context object, so saves stop reaching `open` once the button is gone.
    QObject::connect(dialog, &ImportDialog::saved, button,
                     [open](const QString& path) { open(path); });
    // open() shows the dialog window-modal and returns at once; the saved connection handles the
    // result.
    dialog->open();
  });
  return button;
}
