/*
 * A modal dialog of three check boxes, one for each PageOptions field, which SetOptions fills and
 * Options reads back. ChoosePageOptions keeps a function-static copy of the last accepted choices
 * and seeds each new dialog from it, so the choices carry over within one run of the program, and
 * a cancelled dialog leaves them unchanged.
 */
#include "publish_app/window/page_options_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "publish_app/window/dialog_buttons.h"

PageOptionsDialog::PageOptionsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("練習ページ"));
  setAccessibleName(QStringLiteral("練習ページに付けるもの"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(QStringLiteral("練習ページに付けるものを選んでください。"), this));
  showAnswer_ = new QCheckBox(QStringLiteral("「答えを見る」ボタン (&A)"), this);
  showAnswer_->setAccessibleName(QStringLiteral("答えを見るボタン"));
  hints_ = new QCheckBox(QStringLiteral("「ヒント」ボタン (&H)"), this);
  hints_->setAccessibleName(QStringLiteral("ヒントボタン"));
  shuffle_ = new QCheckBox(QStringLiteral("開くたびに選択肢を並べ替える (&R)"), this);
  shuffle_->setAccessibleName(QStringLiteral("開くたびに選択肢を並べ替える"));
  // Added in this order, so the tab order runs from the answer box to hints to shuffle.
  for (QCheckBox* choice : {showAnswer_, hints_, shuffle_}) column->addWidget(choice);
  // Starts from a default PageOptions; ChoosePageOptions then overwrites this with the choices
  // remembered from last time.
  SetOptions({});

  AddGoOnButtons(this, column, QStringLiteral("保存先を選ぶ (&S)"), QStringLiteral("保存先を選ぶ"));
  showAnswer_->setFocus();
}

PageOptions PageOptionsDialog::Options() const {
  PageOptions options;
  options.showAnswer = showAnswer_->isChecked();
  options.hints = hints_->isChecked();
  options.shuffle = shuffle_->isChecked();
  return options;
}

void PageOptionsDialog::SetOptions(const PageOptions& options) {
  showAnswer_->setChecked(options.showAnswer);
  hints_->setChecked(options.hints);
  shuffle_->setChecked(options.shuffle);
}

std::optional<PageOptions> ChoosePageOptions(QWidget* parent) {
  // Lives until the program exits and starts as a default PageOptions; it is written only when the
  // dialog is accepted.
  static PageOptions last;
  PageOptionsDialog dialog(parent);
  dialog.SetOptions(last);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  last = dialog.Options();
  return last;
}
