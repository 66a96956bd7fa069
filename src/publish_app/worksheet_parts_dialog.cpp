#include "publish_app/worksheet_parts_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

WorksheetPartsDialog::WorksheetPartsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ワークシート"));
  setAccessibleName(QStringLiteral("ワークシートに印刷するもの"));
  auto* column = new QVBoxLayout(this);
  auto* question = new QLabel(QStringLiteral("印刷するものを選んでください。"), this);
  column->addWidget(question);
  sheet_ = new QRadioButton(QStringLiteral("問題用紙だけ (&S)（生徒に配るもの）"), this);
  sheet_->setAccessibleName(QStringLiteral("問題用紙だけ"));
  key_ = new QRadioButton(QStringLiteral("解答だけ (&K)（先生用）"), this);
  key_->setAccessibleName(QStringLiteral("解答だけ"));
  both_ = new QRadioButton(QStringLiteral("問題用紙と解答 (&B)（解答は別のページ）"), this);
  both_->setAccessibleName(QStringLiteral("問題用紙と解答"));
  for (QRadioButton* choice : {sheet_, key_, both_}) column->addWidget(choice);
  sheet_->setChecked(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* preview =
      buttons->addButton(QStringLiteral("プレビュー (&P)"), QDialogButtonBox::AcceptRole);
  preview->setAccessibleName(QStringLiteral("印刷プレビュー"));
  preview->setDefault(true);
  QPushButton* cancel =
      buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setAccessibleName(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
  sheet_->setFocus();
}

WorksheetParts WorksheetPartsDialog::Parts() const {
  if (key_->isChecked()) return WorksheetParts::Key;
  if (both_->isChecked()) return WorksheetParts::SheetAndKey;
  return WorksheetParts::Sheet;
}

void WorksheetPartsDialog::SetParts(WorksheetParts parts) {
  switch (parts) {
    case WorksheetParts::Sheet:
      sheet_->setChecked(true);
      break;
    case WorksheetParts::Key:
      key_->setChecked(true);
      break;
    case WorksheetParts::SheetAndKey:
      both_->setChecked(true);
      break;
  }
}

std::optional<WorksheetParts> ChooseWorksheetParts(QWidget* parent) {
  WorksheetPartsDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Parts();
}
