/*
 * Builds the modal dialog that picks the worksheet's parts and layout, and reads its controls back
 * as a WorksheetChoice. The constructor adds the three part buttons, then the layout form, then
 * the go-on buttons, and only then runs UpdateChoices. UpdateChoices reruns when the layout,
 * versions or positions change: it greys out what cards do not take and shows the layout's own
 * instruction as a placeholder. Options reads the controls afresh on each call, but with the seed
 * drawn once when the form was built.
 */
#include "publish_app/worksheet_parts_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <random>

#include "publish_app/dialog_buttons.h"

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
  AddLayoutChoices(column);

  // UpdateChoices tests preview_ for null, so it can run safely before this assignment.
  preview_ = AddGoOnButtons(this, column, QStringLiteral("プレビュー (&P)"),
                            QStringLiteral("印刷プレビュー"));
  sheet_->setFocus();
  UpdateChoices();
}

void WorksheetPartsDialog::AddLayoutChoices(QVBoxLayout* column) {
  // Drawn here rather than in Options, so every call of Options returns the same seed.
  seed_ = std::random_device()();
  auto* form = new QFormLayout;
  const auto add = [&](QWidget* field, const QString& caption, const QString& name) {
    field->setAccessibleName(name);
    form->addRow(caption, field);
  };
  layout_ = new QComboBox(this);
  // This item order is the index mapping Options and UpdateChoices rely on: 0 drill, 1 test, 2
  // cards.
  layout_->addItems({QStringLiteral("練習用（1問ずつ解答欄つき）"),
                     QStringLiteral("テスト用（解答用紙つき）"), QStringLiteral("切り取りカード")});
  add(layout_, QStringLiteral("形式 (&L)"), QStringLiteral("形式"));
  labels_ = new QComboBox(this);
  // Options casts the index straight to ChoiceLabels, so these items must follow that enum's
  // order.
  labels_->addItems({QStringLiteral("1 2 3"), QStringLiteral("a b c"), QStringLiteral("A B C"),
                     QStringLiteral("ア イ ウ"), QStringLiteral("① ② ③")});
  add(labels_, QStringLiteral("選択肢の記号 (&M)"), QStringLiteral("選択肢の記号"));
  ask_ = new QLineEdit(this);
  ask_->setPlaceholderText(QStringLiteral("例 2,4（空なら全体の順）"));
  add(ask_, QStringLiteral("記号で答える位置 (&A)"), QStringLiteral("記号で答える位置"));
  variants_ = new QComboBox(this);
  // The index plus one is the number of versions: index 2, A・B・C, gives 3.
  variants_->addItems({QStringLiteral("1種類"), QStringLiteral("A・B"), QStringLiteral("A・B・C"),
                       QStringLiteral("A・B・C・D")});
  add(variants_, QStringLiteral("版 (&V)"), QStringLiteral("版"));
  shuffleProblems_ = new QCheckBox(QStringLiteral("版ごとに問題の順も変える (&O)"), this);
  shuffleProblems_->setAccessibleName(QStringLiteral("問題の順も変える"));
  form->addRow(QString(), shuffleProblems_);
  instruction_ = new QLineEdit(this);
  add(instruction_, QStringLiteral("指示文 (&I)"), QStringLiteral("指示文"));
  column->addLayout(form);
  for (QComboBox* box : {layout_, variants_})
    connect(box, &QComboBox::currentIndexChanged, this, &WorksheetPartsDialog::UpdateChoices);
  connect(ask_, &QLineEdit::textChanged, this, &WorksheetPartsDialog::UpdateChoices);
}

// Cards take no positions and no versions; the instruction box shows the
// layout's own line; a list of positions that is none cannot be previewed.
void WorksheetPartsDialog::UpdateChoices() {
  // Index 2 is the cards item.
  const bool cards = layout_->currentIndex() == 2;
  ask_->setEnabled(!cards);
  variants_->setEnabled(!cards);
  shuffleProblems_->setEnabled(!cards);
  WorksheetOptions options = Options();
  // The typed instruction is dropped so that WorksheetInstruction gives the layout's own line for
  // the placeholder.
  options.instruction.reset();
  instruction_->setPlaceholderText(WorksheetInstruction(options));
  // An empty box is valid and means the default order; text that AskPositions rejects disables the
  // preview.
  const bool askValid = ask_->text().trimmed().isEmpty() || AskPositions(ask_->text());
  if (preview_ != nullptr) preview_->setEnabled(askValid);
}

WorksheetOptions WorksheetPartsDialog::Options() const {
  WorksheetOptions options;
  options.cards = layout_->currentIndex() == 2;
  options.layout = layout_->currentIndex() == 1 ? WorksheetLayout::Test : WorksheetLayout::Drill;
  options.labels = static_cast<ChoiceLabels>(labels_->currentIndex());
  options.labelsGiven = labels_->currentIndex() != 0;
  // For cards, positions, versions and shuffling keep their defaults, as the command line refuses
  // them with --cards.
  if (!options.cards) {
    // Whitespace-only text leaves ask at its default, even if AskPositions accepts it.
    if (const std::optional<std::vector<int>> ask = AskPositions(ask_->text());
        ask && !ask_->text().trimmed().isEmpty())
      options.ask = *ask;
    options.variants = variants_->currentIndex() + 1;
    options.shuffleProblems = shuffleProblems_->isChecked();
  }
  // Whitespace-only text counts as no instruction; other text is kept untrimmed.
  if (!instruction_->text().trimmed().isEmpty()) options.instruction = instruction_->text();
  options.seed = seed_;
  return options;
}

WorksheetParts WorksheetPartsDialog::Parts() const {
  // The three buttons are siblings and so exclusive; Sheet is the fallback.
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

std::optional<WorksheetChoice> ChooseWorksheet(QWidget* parent) {
  WorksheetPartsDialog dialog(parent);
  // Both readers run after exec returns Accepted, while the dialog still lives on the stack.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return WorksheetChoice{dialog.Parts(), dialog.Options()};
}
