/*
 * Builds the modal dialog that asks which worksheet parts to print and how to lay them out, and
 * turns its widgets into WorksheetOptions and back. The constructor lays out the part buttons,
 * then AddLayoutChoices builds the form and wires four of its fields to UpdateChoices.
 * UpdateChoices enables only what the current layout and dealing use, and keeps the preview button
 * off while the position list cannot be read. Options reads the widgets by combo index and
 * SetOptions writes an earlier job back. ChooseWorksheet joins the two to the options remembered
 * for each set path.
 */
#include "publish_app/window/worksheet_parts_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>
#include <random>

#include "publish_app/window/dialog_buttons.h"
#include "publish_app/window/worksheet_settings.h"

namespace {

// A number a teacher can note on the key and type again: five digits at most.
int NewSeed(int other) {
  // A fresh random_device on each call draws from 1 to 99999, so a seed never reaches six digits.
  std::random_device device;
  std::uniform_int_distribution<int> draw(1, 99999);
  // Redrawn until it differs from `other`, so dealing again always changes the number; with
  // `other` 0 the first draw always stands.
  int seed = draw(device);
  while (seed == other) seed = draw(device);
  return seed;
}

}  // namespace

WorksheetPartsDialog::WorksheetPartsDialog(QWidget* parent, int chosen) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ワークシート"));
  setAccessibleName(QStringLiteral("ワークシートに印刷するもの"));
  auto* column = new QVBoxLayout(this);
  // The count is named only for more than one chosen problem; 0 or 1 gives the bare question.
  auto* question = new QLabel(
      (chosen > 1 ? QStringLiteral("選んだ %1 問で印刷します。").arg(chosen) : QString()) +
          QStringLiteral("印刷するものを選んでください。"),
      this);
  question->setObjectName(QStringLiteral("question"));
  column->addWidget(question);
  sheet_ = new QRadioButton(QStringLiteral("問題用紙だけ (&S)（生徒に配るもの）"), this);
  sheet_->setAccessibleName(QStringLiteral("問題用紙だけ"));
  key_ = new QRadioButton(QStringLiteral("解答だけ (&K)（先生用）"), this);
  key_->setAccessibleName(QStringLiteral("解答だけ"));
  both_ = new QRadioButton(QStringLiteral("問題用紙と解答 (&B)（解答は別のページ）"), this);
  both_->setAccessibleName(QStringLiteral("問題用紙と解答"));
  for (QRadioButton* choice : {sheet_, key_, both_}) column->addWidget(choice);
  // The sheet alone is checked first, so accepting at once never prints the key.
  sheet_->setChecked(true);
  AddLayoutChoices(column);

  preview_ = AddGoOnButtons(this, column, QStringLiteral("プレビュー (&P)"),
                            QStringLiteral("印刷プレビュー"));
  // UpdateChoices runs here, once the preview button exists, so its enabled state matches the
  // starting fields.
  sheet_->setFocus();
  UpdateChoices();
}

void WorksheetPartsDialog::AddLayoutChoices(QVBoxLayout* column) {
  auto* form = new QFormLayout;
  const auto add = [&](QWidget* field, const QString& caption, const QString& name) {
    field->setAccessibleName(name);
    form->addRow(caption, field);
  };
  layout_ = new QComboBox(this);
  // Item order is read by index elsewhere: 0 the drill, 1 the test, 2 the cards.
  layout_->addItems({QStringLiteral("練習用（1問ずつ解答欄つき）"),
                     QStringLiteral("テスト用（解答用紙つき）"), QStringLiteral("切り取りカード")});
  add(layout_, QStringLiteral("形式 (&L)"), QStringLiteral("形式"));
  labels_ = new QComboBox(this);
  // Options casts this index straight to ChoiceLabels, so the items must keep that enum's order.
  labels_->addItems({QStringLiteral("1 2 3"), QStringLiteral("a b c"), QStringLiteral("A B C"),
                     QStringLiteral("ア イ ウ"), QStringLiteral("① ② ③")});
  add(labels_, QStringLiteral("選択肢の記号 (&M)"), QStringLiteral("選択肢の記号"));
  ask_ = new QLineEdit(this);
  ask_->setPlaceholderText(QStringLiteral("例 2,4（空なら全体の順）"));
  add(ask_, QStringLiteral("記号で答える位置 (&A)"), QStringLiteral("記号で答える位置"));
  variants_ = new QComboBox(this);
  variants_->addItems({QStringLiteral("1種類"), QStringLiteral("A・B"), QStringLiteral("A・B・C"),
                       QStringLiteral("A・B・C・D")});
  add(variants_, QStringLiteral("版 (&V)"), QStringLiteral("版"));
  shuffleProblems_ = new QCheckBox(QStringLiteral("版ごとに問題の順も変える (&O)"), this);
  shuffleProblems_->setAccessibleName(QStringLiteral("問題の順も変える"));
  form->addRow(QString(), shuffleProblems_);
  // The seed, and a new one on demand: printing the sheets and then the
  // keys with the same number deals the same versions.
  auto* dealRow = new QHBoxLayout;
  seed_ = new QSpinBox(this);
  // The box takes any non-negative int, far wider than the drawn range, so a larger seed typed by
  // the teacher is held as it is.
  seed_->setRange(0, std::numeric_limits<int>::max());
  seed_->setValue(NewSeed(0));
  seed_->setToolTip(QStringLiteral(
      "同じ番号なら同じ並べ方で印刷します。問題用紙と解答を別々に印刷しても合います"));
  dealAgain_ = new QPushButton(QStringLiteral("配り直す (&G)"), this);
  dealAgain_->setAccessibleName(QStringLiteral("配り直す"));
  dealAgain_->setToolTip(QStringLiteral("新しい番号で並べ方を変えます"));
  // Kept from becoming the default button when focused, so Enter does not deal a new seed.
  dealAgain_->setAutoDefault(false);
  connect(dealAgain_, &QPushButton::clicked, this, &WorksheetPartsDialog::DealAgain);
  dealRow->addWidget(seed_, 1);
  dealRow->addWidget(dealAgain_);
  seed_->setAccessibleName(QStringLiteral("並べ方の番号"));
  auto* seedLabel = new QLabel(QStringLiteral("並べ方の番号 (&N)"), this);
  seedLabel->setBuddy(seed_);
  form->addRow(seedLabel, dealRow);
  instruction_ = new QLineEdit(this);
  add(instruction_, QStringLiteral("指示文 (&I)"), QStringLiteral("指示文"));
  section_ = new QLineEdit(this);
  section_->setPlaceholderText(QStringLiteral("例 1（空なら見出しなし）"));
  add(section_, QStringLiteral("大問の見出し (&H)"), QStringLiteral("大問の見出し"));
  points_ = new QSpinBox(this);
  points_->setRange(0, 100);
  points_->setSpecialValueText(QStringLiteral("なし"));
  points_->setSuffix(QStringLiteral(" 点"));
  add(points_, QStringLiteral("配点（1問） (&T)"), QStringLiteral("配点"));
  nameLine_ = new QCheckBox(QStringLiteral("問題用紙にも組・番・名前の欄 (&E)"), this);
  nameLine_->setAccessibleName(QStringLiteral("名前欄"));
  form->addRow(QString(), nameLine_);
  column->addLayout(form);
  // Layout, versions, positions and shuffling re-run UpdateChoices; the other fields do not.
  for (QComboBox* box : {layout_, variants_})
    connect(box, &QComboBox::currentIndexChanged, this, &WorksheetPartsDialog::UpdateChoices);
  connect(ask_, &QLineEdit::textChanged, this, &WorksheetPartsDialog::UpdateChoices);
  connect(shuffleProblems_, &QCheckBox::toggled, this, &WorksheetPartsDialog::UpdateChoices);
}

// The current value is passed as the one to avoid, so the shown number always changes.
void WorksheetPartsDialog::DealAgain() { seed_->setValue(NewSeed(seed_->value())); }

// Cards take no positions and no versions; only versions are dealt by the
// seed; the heading, the points and the name line are the test's; the
// instruction box shows the layout's own line; a list of positions that is
// none cannot be previewed.
void WorksheetPartsDialog::UpdateChoices() {
  const bool cards = layout_->currentIndex() == 2;
  const bool test = layout_->currentIndex() == 1;
  ask_->setEnabled(!cards);
  variants_->setEnabled(!cards);
  shuffleProblems_->setEnabled(!cards);
  // Seed and re-deal are enabled only when something is dealt, e.g. versions at index 1 (A・B) or
  // the shuffle box checked, and never for cards.
  const bool dealt = !cards && (variants_->currentIndex() > 0 || shuffleProblems_->isChecked());
  seed_->setEnabled(dealt);
  dealAgain_->setEnabled(dealt);
  for (QWidget* field : std::initializer_list<QWidget*>{section_, points_, nameLine_})
    field->setEnabled(test);
  // The instruction is cleared from a copy of the current options, so the placeholder shows the
  // line the layout prints when the box is left empty.
  WorksheetOptions options = Options();
  options.instruction.reset();
  instruction_->setPlaceholderText(WorksheetInstruction(options));
  // An empty or blank list is valid; any other text must parse by AskPositions, or the preview
  // button stays disabled.
  const bool askValid = ask_->text().trimmed().isEmpty() || AskPositions(ask_->text());
  if (preview_ != nullptr) preview_->setEnabled(askValid);
}

WorksheetOptions WorksheetPartsDialog::Options() const {
  WorksheetOptions options;
  options.cards = layout_->currentIndex() == 2;
  options.layout = layout_->currentIndex() == 1 ? WorksheetLayout::Test : WorksheetLayout::Drill;
  options.labels = static_cast<ChoiceLabels>(labels_->currentIndex());
  // Index 0, the "1 2 3" item, counts as labels not given.
  options.labelsGiven = labels_->currentIndex() != 0;
  if (!options.cards) {
    // Blank or unreadable position text leaves `ask` at its default.
    if (const std::optional<std::vector<int>> ask = AskPositions(ask_->text());
        ask && !ask_->text().trimmed().isEmpty())
      options.ask = *ask;
    // Index to count: index 2 (A・B・C) gives 3 versions.
    options.variants = variants_->currentIndex() + 1;
    options.shuffleProblems = shuffleProblems_->isChecked();
  }
  if (!instruction_->text().trimmed().isEmpty()) options.instruction = instruction_->text();
  // The seed is copied even while its box is disabled and nothing is dealt.
  options.seed = static_cast<std::uint32_t>(seed_->value());
  // Heading, points and name line are read only for the test layout; other layouts keep the
  // options' defaults.
  if (options.layout == WorksheetLayout::Test && !options.cards) {
    options.section = section_->text().trimmed();
    options.points = points_->value();
    options.nameLine = nameLine_->isChecked();
  }
  return options;
}

void WorksheetPartsDialog::SetOptions(const WorksheetOptions& options) {
  // Cards take precedence over the layout value, matching the index mapping in Options.
  layout_->setCurrentIndex(options.cards ? 2 : options.layout == WorksheetLayout::Test ? 1 : 0);
  labels_->setCurrentIndex(static_cast<int>(options.labels));
  QStringList ask;
  for (int position : options.ask) ask << QString::number(position);
  ask_->setText(ask.join(QLatin1Char(',')));
  // Clamped to 1–4 before indexing: 0 versions shows index 0, and 7 shows index 3 (A・B・C・D).
  variants_->setCurrentIndex(std::clamp(options.variants, 1, 4) - 1);
  shuffleProblems_->setChecked(options.shuffleProblems);
  instruction_->setText(options.instruction.value_or(QString()));
  // A seed past what the box holds (one given on the command line) is dealt anew.
  if (options.seed >= 1 && options.seed <= std::numeric_limits<int>::max())
    seed_->setValue(static_cast<int>(options.seed));
  section_->setText(options.section);
  points_->setValue(options.points);
  nameLine_->setChecked(options.nameLine);
  // Run again here, since a setter whose value does not change emits no signal and would leave the
  // earlier states in place.
  UpdateChoices();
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

// Only the layout options are remembered and restored; the part choice is not, so each run starts
// on the sheet alone.
std::optional<WorksheetChoice> ChooseWorksheet(QWidget* parent, const QString& setPath,
                                               int chosen) {
  WorksheetPartsDialog dialog(parent, chosen);
  if (const std::optional<WorksheetOptions> last = RememberedWorksheet(setPath))
    dialog.SetOptions(*last);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const WorksheetChoice choice{dialog.Parts(), dialog.Options()};
  // Remembered only after the teacher accepts; a cancelled dialog keeps the earlier choices.
  RememberWorksheet(setPath, choice.options);
  return choice;
}
