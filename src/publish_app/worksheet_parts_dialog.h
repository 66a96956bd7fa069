#pragma once

#include <QDialog>
#include <optional>

#include "publish/worksheet_layout.h"

class QRadioButton;

// Asks what the worksheet button prints: the sheet for the class (the
// choice it starts on, so that Print never hands the key to the learners),
// the key for the teacher, or the sheet followed by the key.
class WorksheetPartsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit WorksheetPartsDialog(QWidget* parent = nullptr);

  WorksheetParts Parts() const;
  void SetParts(WorksheetParts parts);

 private:
  QRadioButton* sheet_ = nullptr;
  QRadioButton* key_ = nullptr;
  QRadioButton* both_ = nullptr;
};

// Runs the dialog modally; none when the teacher cancels.
std::optional<WorksheetParts> ChooseWorksheetParts(QWidget* parent);
