#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/file_dialog.h"

// The open and save dialogs over Qt's own file dialog (never the desktop's,
// so every platform shows the same widgets).
//
// Filter takes entries "description|pattern|description|pattern..."; the
// descriptions are shown as given, several patterns of one entry are
// separated by ";". FilterIndex counts from 1 and is remembered after a
// confirm only. DefaultExt is added to a name typed without an extension.
// The dialog proposes FileName and, when confirmed, sets it to the chosen
// path as the file system names it.
class TFileDialog : public FileDialog {
 public:
  // Runs the prepared dialog and answers its result code; the default is
  // QDialog::exec(). Tests put one here to answer the dialog themselves.
  using Runner = std::function<int(QFileDialog&)>;

  bool Execute() override;

  void SetFilter(const QString& filter) { filter_ = filter; }
  void SetDefaultExt(const QString& extension) { defaultExt_ = extension; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int index) { filterIndex_ = index; }
  void SetRunner(Runner runner) { runner_ = std::move(runner); }

  // The entries of a Filter string as Qt name filters, "description (patterns)".
  static QStringList NameFilters(const QString& filter);

 protected:
  TFileDialog(QWidget* parent, QFileDialog::AcceptMode mode) : parent_(parent), mode_(mode) {}

 private:
  QWidget* parent_;
  QFileDialog::AcceptMode mode_;
  QString filter_;
  QString defaultExt_;
  int filterIndex_ = 1;
  Runner runner_;
};

// Accepts any name, also of a file that does not exist.
class TOpenDialog : public TFileDialog {
 public:
  explicit TOpenDialog(QWidget* parent = nullptr) : TFileDialog(parent, QFileDialog::AcceptOpen) {}
};

// Replaces an existing file without asking.
class TSaveDialog : public TFileDialog {
 public:
  explicit TSaveDialog(QWidget* parent = nullptr) : TFileDialog(parent, QFileDialog::AcceptSave) {}
};
