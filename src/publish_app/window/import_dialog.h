#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "publish/import/csv_table.h"
#include "publish/import/table_import.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// Runs a file dialog and returns its result; tests answer it.
using FileDialogRunner = std::function<int(QFileDialog&)>;

// "取り込み": a table of sentences pasted or opened from a file, the
// problems it makes with what the check finds of each, and a save as a
// new problem file of the title given, or added after the problems of an
// existing one. Every text from the table is shown as plain text, in the
// cells and in their tooltips alike.
class ImportDialog : public QDialog {
  Q_OBJECT
 public:
  ImportDialog(QWidget* parent, FileDialogRunner runDialog);

  // What a paste into the box does: the preview follows the text.
  void SetTableText(const QString& text);
  // Reads a table file (UTF-8 or Shift_JIS); false, with the reason shown,
  // when it cannot be read.
  bool OpenTable(const QString& path);
  // The open command: a file dialog, then OpenTable.
  void ChooseAndOpen();
  // The save command: a file dialog (in the table's folder), then the set
  // written, or the problems added to the set chosen; the path written, or
  // nothing when the teacher gave up or the write failed.
  std::optional<QString> ChooseAndSave();

  QTableView* Preview() const { return preview_; }
  const TableImport& Imported() const { return imported_; }
  QString Summary() const;

 signals:
  // A problem file was written.
  void saved(const QString& path);

 private:
  void Reimport();
  int Run(QFileDialog& dialog);

  FileDialogRunner runDialog_;
  TableText tableBytes_;  // shared with the tables read from it, not copied
  QString tablePath_;     // empty for pasted text
  QString fileTitle_;     // the title last taken from a table's name
  TableImport imported_;
  QPlainTextEdit* paste_ = nullptr;
  QLineEdit* title_ = nullptr;
  QCheckBox* append_ = nullptr;
  QCheckBox* noStart_ = nullptr;
  QTableView* preview_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* save_ = nullptr;
  bool loadingFile_ = false;
};

// The window's "取り込み (&I)" button: opens the dialog with the window's
// file dialog runner at that moment, and hands every saved set to `open`.
QPushButton* MakeImportButton(QWidget* parent, std::function<FileDialogRunner()> runner,
                              std::function<void(const QString&)> open);
