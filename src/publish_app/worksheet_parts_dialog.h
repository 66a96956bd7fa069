#pragma once

#include <QDialog>
#include <optional>

#include "publish/worksheet_layout.h"
#include "publish/worksheet_options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks what the worksheet button prints: the sheet for the class (the
// choice it starts on, so that Print never hands the key to the learners),
// the key for the teacher, or the sheet followed by the key; and how it is
// laid out, with the same choices as the worksheet command's options.
class WorksheetPartsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit WorksheetPartsDialog(QWidget* parent = nullptr);

  WorksheetParts Parts() const;
  void SetParts(WorksheetParts parts);
  // The layout chosen; the versions shuffled with a seed drawn once per
  // dialog, so that the preview shows the pages it prints.
  WorksheetOptions Options() const;

 private:
  void AddLayoutChoices(class QVBoxLayout* column);
  void UpdateChoices();

  QRadioButton* sheet_ = nullptr;
  QRadioButton* key_ = nullptr;
  QRadioButton* both_ = nullptr;
  QComboBox* layout_ = nullptr;
  QComboBox* labels_ = nullptr;
  QLineEdit* ask_ = nullptr;
  QComboBox* variants_ = nullptr;
  QCheckBox* shuffleProblems_ = nullptr;
  QLineEdit* instruction_ = nullptr;
  QPushButton* preview_ = nullptr;
  std::uint32_t seed_ = 0;
};

// What the teacher chose in the dialog.
struct WorksheetChoice {
  WorksheetParts parts = WorksheetParts::Sheet;
  WorksheetOptions options;
};

// Runs the dialog modally; none when the teacher cancels.
std::optional<WorksheetChoice> ChooseWorksheet(QWidget* parent);
