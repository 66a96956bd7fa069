#pragma once

#include <QDialog>
#include <optional>

#include "publish/output/worksheet_options.h"
#include "publish/worksheet/worksheet_layout.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Asks what the worksheet button prints: the sheet for the class (the
// choice it starts on, so that Print never hands the key to the learners),
// the key for the teacher, or the sheet followed by the key; and how it is
// laid out, with the same choices as the worksheet command's options.
class WorksheetPartsDialog : public QDialog {
  Q_OBJECT
 public:
  // `chosen`: how many problems the teacher selected in the window, when
  // more than one (the whole set otherwise).
  explicit WorksheetPartsDialog(QWidget* parent = nullptr, int chosen = 0);

  WorksheetParts Parts() const;
  void SetParts(WorksheetParts parts);
  // The layout chosen, the versions dealt with the seed shown: the same
  // seed deals the same versions, so a key printed later matches.
  WorksheetOptions Options() const;
  // Shows the choices of an earlier print job, its seed included.
  void SetOptions(const WorksheetOptions& options);

 private:
  void AddLayoutChoices(class QVBoxLayout* column);
  void UpdateChoices();
  void DealAgain();

  QRadioButton* sheet_ = nullptr;
  QRadioButton* key_ = nullptr;
  QRadioButton* both_ = nullptr;
  QComboBox* layout_ = nullptr;
  QComboBox* labels_ = nullptr;
  QLineEdit* ask_ = nullptr;
  QComboBox* variants_ = nullptr;
  QCheckBox* shuffleProblems_ = nullptr;
  QLineEdit* instruction_ = nullptr;
  QSpinBox* seed_ = nullptr;
  QPushButton* dealAgain_ = nullptr;
  QLineEdit* section_ = nullptr;
  QSpinBox* points_ = nullptr;
  QCheckBox* nameLine_ = nullptr;
  QPushButton* preview_ = nullptr;
};

// What the teacher chose in the dialog.
struct WorksheetChoice {
  WorksheetParts parts = WorksheetParts::Sheet;
  WorksheetOptions options;
};

// Runs the dialog modally, starting from the choices last made for the set
// and keeping those made now; none when the teacher cancels. `chosen` as
// for the dialog.
std::optional<WorksheetChoice> ChooseWorksheet(QWidget* parent, const QString& setPath,
                                               int chosen = 0);
