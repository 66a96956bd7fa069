#pragma once

#include <QDialog>
#include <optional>

#include "publish/output/page_options.h"

class QCheckBox;

// Asks what the practice page offers before asking where to save it: the
// same choices as the page command's --no-answer, --no-hints and --shuffle.
class PageOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PageOptionsDialog(QWidget* parent = nullptr);

  PageOptions Options() const;
  void SetOptions(const PageOptions& options);

 private:
  QCheckBox* showAnswer_ = nullptr;
  QCheckBox* hints_ = nullptr;
  QCheckBox* shuffle_ = nullptr;
};

// Runs the dialog modally, starting from the choices made last time in this
// session; none when the teacher cancels.
std::optional<PageOptions> ChoosePageOptions(QWidget* parent);
