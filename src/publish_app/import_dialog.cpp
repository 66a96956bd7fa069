/*
 * A dialog that turns a pasted or opened table into problems. Table bytes come either from the
 * text box (as UTF-8) or from a file read by OpenTable, and loadingFile_ keeps the box's own
 * change signal from overwriting file bytes. Each change, and each toggle of the sentence-start
 * box, calls Reimport, which re-imports the bytes and refills the preview, the summary and the
 * save button. ChooseAndSave writes the last previewed import and emits saved. MakeImportButton
 * opens a new dialog per click and passes each saved path to the caller.
 */
#include "publish_app/import_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "choices/random_source.h"
#include "publish/csv_table.h"
#include "publish/import_preview.h"
#include "publish/import_set.h"
#include "publish/table_source.h"

ImportDialog::ImportDialog(QWidget* parent, FileDialogRunner runDialog)
    : QDialog(parent), runDialog_(std::move(runDialog)) {
  setWindowTitle(QStringLiteral("表から取り込み"));
  auto* column = new QVBoxLayout(this);
  auto* help = new QLabel(
      QStringLiteral(
          "表計算ソフトの表（和文, 英文 の列）を貼り付けるか、CSV ファイルを開いてください。"
          "英文は \" / \" で区切るか、区切らずに単語に分けます。"),
      this);
  help->setWordWrap(true);
  column->addWidget(help);
  auto* row = new QHBoxLayout;
  auto* open = new QPushButton(QStringLiteral("表を開く (&O)"), this);
  open->setAccessibleName(QStringLiteral("表を開く"));
  connect(open, &QPushButton::clicked, this, &ImportDialog::ChooseAndOpen);
  row->addWidget(open);
  noStart_ = new QCheckBox(QStringLiteral("文頭も選択枝にする (&N)"), this);
  noStart_->setAccessibleName(QStringLiteral("文頭も選択枝にする"));
  noStart_->setToolTip(QStringLiteral("最初の語句を小文字にして選択枝に入れ、文頭を空にします"));
  connect(noStart_, &QCheckBox::toggled, this, &ImportDialog::Reimport);
  row->addWidget(noStart_);
  row->addStretch();
  column->addLayout(row);
  auto* pasteLabel = new QLabel(QStringLiteral("表 (&T)"), this);
  paste_ = new QPlainTextEdit(this);
  paste_->setAccessibleName(QStringLiteral("取り込む表"));
  paste_->setPlaceholderText(QStringLiteral("ここに表を貼り付け（Ctrl+V）"));
  paste_->setTabChangesFocus(true);
  pasteLabel->setBuddy(paste_);
  // Pasted or typed text has no file behind it, so the path is cleared and the text's UTF-8 bytes
  // become the table. While OpenTable fills the box, the guard keeps its placeholder text from
  // replacing the file's bytes.
  connect(paste_, &QPlainTextEdit::textChanged, this, [this] {
    if (loadingFile_) return;
    tablePath_.clear();
    const QByteArray utf8 = paste_->toPlainText().toUtf8();
    tableBytes_ = TableText(utf8.toStdString());
    Reimport();
  });
  column->addWidget(pasteLabel);
  column->addWidget(paste_, 1);
  auto* previewLabel = new QLabel(QStringLiteral("できる問題 (&P)"), this);
  // Eight columns, one for each header label below and each field PreviewRow gives.
  model_ = new QStandardItemModel(0, 8, this);
  model_->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("和文"),
                                     QStringLiteral("英文"), QStringLiteral("文頭"),
                                     QStringLiteral("選択枝"), QStringLiteral("文末"),
                                     QStringLiteral("判定"), QStringLiteral("検査の結果")});
  preview_ = new QTableView(this);
  preview_->setModel(model_);
  preview_->setAccessibleName(QStringLiteral("できる問題"));
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
  preview_->verticalHeader()->hide();
  preview_->horizontalHeader()->setStretchLastSection(true);
  previewLabel->setBuddy(preview_);
  column->addWidget(previewLabel);
  column->addWidget(preview_, 2);
  summary_ = new QLabel(this);
  summary_->setAccessibleName(QStringLiteral("取り込みの結果"));
  column->addWidget(summary_);
  auto* buttons = new QDialogButtonBox(this);
  save_ = buttons->addButton(QStringLiteral("保存 (&S)"), QDialogButtonBox::AcceptRole);
  save_->setAccessibleName(QStringLiteral("問題ファイルとして保存"));
  save_->setEnabled(false);
  auto* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
  close->setAccessibleName(QStringLiteral("閉じる"));
  // The dialog closes only when a file was written; a cancelled save, or a failure shown in the
  // summary, leaves it open.
  connect(save_, &QPushButton::clicked, this, [this] {
    if (ChooseAndSave()) accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  column->addWidget(buttons);
  resize(900, 600);
  // Run once on empty bytes, this leaves the summary blank and the save button disabled.
  Reimport();
}

// setPlainText emits textChanged, so the text goes through the paste path and is re-imported.
void ImportDialog::SetTableText(const QString& text) { paste_->setPlainText(text); }

bool ImportDialog::OpenTable(const QString& path) {
  TableBytes bytes = ReadTableFile(path);
  if (!bytes.failure.isEmpty()) {
    summary_->setText(QStringLiteral("%1 を読めません: %2").arg(path, bytes.failure));
    return false;
  }
  // Read, not mapped: the window keeps the bytes as they were, whatever
  // the file becomes while it shows them.
  tableBytes_ = std::move(bytes.bytes);
  // This read only decides what the box can show; Reimport reads the same bytes again for the
  // problems.
  const SourceTable table = ReadSourceTable(tableBytes_, {});
  tablePath_ = path;
  // The box shows the table as read; editing it afterwards edits a copy.
  // A workbook or a UTF-16 or Shift_JIS text is no text the box can show.
  const std::string_view view = tableBytes_.View();
  // Text is shown only if it was read as UTF-8 from a non-workbook file with neither UTF-16
  // byte-order mark. Anything else gets a one-line note in its place.
  const bool plainUtf8 = table.table && table.table->Encoding() == TableEncoding::Utf8 &&
                         !table.workbook && !view.starts_with("\xFF\xFE") &&
                         !view.starts_with("\xFE\xFF");
  const QString name = QFileInfo(path).fileName();
  // The guard has to be reset before Reimport, or later typing in the box would be ignored.
  loadingFile_ = true;
  paste_->setPlainText(
      plainUtf8        ? QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()))
      : table.workbook ? QStringLiteral("（%1 の最初のシートを読みました）").arg(name)
                       : QStringLiteral("（%1 を %2 として読みました）")
                             .arg(name, view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")
                                            ? QStringLiteral("UTF-16")
                                            : QStringLiteral("Shift_JIS")));
  loadingFile_ = false;
  Reimport();
  return true;
}

int ImportDialog::Run(QFileDialog& dialog) {
  return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

void ImportDialog::ChooseAndOpen() {
  QFileDialog dialog(this, QStringLiteral("表を開く"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters({QStringLiteral("表 (*.xlsx *.ods *.csv *.tsv *.txt)"),
                         QStringLiteral("すべてのファイル (*)")});
  if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenTable(dialog.selectedFiles().constFirst());
}

std::optional<QString> ImportDialog::ChooseAndSave() {
  // No problems means no save dialog and no file.
  if (imported_.problems.empty()) return std::nullopt;
  QFileDialog dialog(this, QStringLiteral("問題ファイルとして保存"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("qvl"));
  dialog.setNameFilters({QStringLiteral("問題ファイル (*.qvl *.dat)")});
  if (!tablePath_.isEmpty())
    dialog.selectFile(QFileInfo(tablePath_).completeBaseName() + QStringLiteral(".qvl"));
  if (Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  ImportTarget target;
  target.path = path;
  // A title carried by the import wins. Otherwise DefaultTitle gets the table's path, or "-" for
  // pasted text, as the command line passes it for standard input.
  target.title = imported_.title
                     ? *imported_.title
                     : DefaultTitle(tablePath_.isEmpty() ? QStringLiteral("-") : tablePath_, path);
  // The save dialog has asked before replacing a file.
  target.force = true;
  const SetLines lines = ImportedSetLines(imported_.problems, target);
  // A failure in building the lines is shown the same way as a write failure, and nothing is
  // written.
  std::optional<QString> failure =
      lines.failure.isEmpty() ? WriteSet(lines.lines, path) : std::optional<QString>(lines.failure);
  if (failure) {
    summary_->setText(QStringLiteral("保存できません: %1").arg(*failure));
    return std::nullopt;
  }
  // saved is emitted only after the file is on disk.
  emit saved(path);
  return path;
}

QString ImportDialog::Summary() const { return summary_->text(); }

void ImportDialog::Reimport() {
  // Each call seeds from the clock, so the choice order can change between previews. What is saved
  // is the imported_ of the last call.
  ProgramRandom random;
  random.SeedFromClock();
  ImportOptions options;
  options.noStart = noStart_->isChecked();
  const SourceTable table = ReadSourceTable(tableBytes_, {});
  imported_ = table.table ? ImportTable(*table.table, options, random) : TableImport{};
  // The model is cleared and refilled as a whole; rows are never updated in place.
  model_->removeRows(0, model_->rowCount());
  for (const PreviewRow& row : PreviewOf(imported_)) {
    QList<QStandardItem*> items;
    for (const QString& text : {QString::number(row.row), row.japanese, row.english, row.start,
                                row.choices, row.end, row.status, row.findings}) {
      auto* item =
          new QStandardItem(QString(text).replace(QLatin1Char('\n'), QStringLiteral("　")));
      item->setToolTip(text);
      items.append(item);
    }
    model_->appendRow(items);
  }
  preview_->resizeColumnsToContents();
  const std::size_t problems = imported_.problems.size();
  QString summary = QStringLiteral("%1 問ができます").arg(problems);
  if (imported_.rowsLeftOut > 0)
    summary += QStringLiteral("。%1 行は取り込めません（保存するとその行は除かれます）")
                   .arg(imported_.rowsLeftOut);
  // An unreadable table replaces the count with the reason it could not be read.
  if (!table.table) summary = QStringLiteral("表を読めません: %1").arg(table.failure);
  // Empty bytes (an empty box, or the dialog just opened) show no summary at all.
  summary_->setText(tableBytes_.View().empty() ? QString() : summary);
  // Saving needs at least one problem and an import that was not refused. Rows left out do not
  // block it; they are dropped from the saved file.
  save_->setEnabled(problems > 0 && !imported_.refused);
}

QPushButton* MakeImportButton(QWidget* parent, std::function<FileDialogRunner()> runner,
                              std::function<void(const QString&)> open) {
  auto* button = new QPushButton(QStringLiteral("取り込み (&I)"), parent);
  button->setAccessibleName(QStringLiteral("表から取り込み"));
  button->setToolTip(QStringLiteral("表計算ソフトの表から問題ファイルを作ります"));
  // Each click makes a fresh dialog on the button's window and asks runner for its file-dialog
  // runner. WA_DeleteOnClose frees the dialog when it closes, and open() shows it window-modal and
  // returns at once. The saved connection has the button as context, so it ends if the button is
  // deleted.
  QObject::connect(button, &QPushButton::clicked, button, [button, runner, open] {
    auto* dialog = new ImportDialog(button->window(), runner());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &ImportDialog::saved, button,
                     [open](const QString& path) { open(path); });
    dialog->open();
  });
  return button;
}
