#include "ui/t_form1.h"

#include <QCloseEvent>
#include <QFile>
#include <QShowEvent>
#include <utility>

#include "choices/choice_builder.h"
#include "choices/random_source.h"
#include "commands/file_commands.h"
#include "commands/navigation.h"
#include "commands/problem_commands.h"
#include "platform/hint_timing.h"
#include "platform/t_application.h"
#include "platform/t_file_dialog.h"
#include "platform/window_keys_filter.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"
#include "ui/text_height_scaling.h"
#include "ui/window_fonts.h"

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      openDialog1_(std::make_unique<TOpenDialog>(this)),
      saveDialog1_(std::make_unique<TSaveDialog>(this)),
      random_(std::make_unique<ProgramRandom>()) {
  // The window font first, so the controls are built in it.
  setFont(WindowFont(12, false));
  setupUi(this);
  // The form gives the client area; the window's frame stands at 38, 106.
  move(38, 106);
  edits_ = {nullptr, Edit1, Edit2, Edit3,  Edit4,  Edit5,  Edit6,
            Edit7,   Edit8, Edit9, Edit10, Edit11, Edit12, Edit13};
  ApplyWindowFonts(this);
  ApplyTextHeightRule();
  // Labels take the size of their text in the font really in use.
  for (TLabel* label : ClientArea->findChildren<TLabel*>()) label->SetCaption(label->text());
  KeepLabelsOffTheirNeighbours();
  NameForScreenReaders();
  auto* hints = new THintFilter(this);
  for (QWidget* control : ClientArea->findChildren<QWidget*>())
    if (!control->toolTip().isEmpty()) control->installEventFilter(hints);

  openDialog1_->SetDefaultExt(QStringLiteral("qvl"));
  openDialog1_->SetFilter(
      QStringLiteral("問題ファイル(*.qvl)|*.qvl|問題ファイル(*.dat)|*.dat|すべて|*.*"));
  saveDialog1_->SetDefaultExt(QStringLiteral("qvl"));
  saveDialog1_->SetFilter(
      QStringLiteral("問題ファイル (*.qvl)|*.qvl|問題ファイル (*.dat)|*.dat|すべて|*.*"));

  Bind(BitBtn2, &TForm1::BitBtn2Click);
  Bind(BitBtn3, &TForm1::BitBtn3Click);
  Bind(BitBtn4, &TForm1::BitBtn4Click);
  Bind(BitBtn8, &TForm1::BitBtn8Click);
  Bind(BitBtn7, &TForm1::BitBtn7Click);
  Bind(BitBtn5, &TForm1::BitBtn5Click);
  Bind(BitBtn6, &TForm1::BitBtn6Click);
  Bind(BitBtn10, &TForm1::BitBtn10Click);
  Bind(BitBtn9, &TForm1::BitBtn9Click);
  Bind(SpeedButton2, &TForm1::SpeedButton2Click);
  Bind(SpeedButton1, &TForm1::SpeedButton1Click);
  GiveSpeedButtonsKeys();

  TApplication::Dispatch([this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::Bind(QAbstractButton* button, void (TForm1::*handler)(QObject*)) {
  connect(button, &QAbstractButton::clicked, this, [this, button, handler] {
    if (!state_.ProblemList) return;
    TApplication::Dispatch([this, button, handler] { (this->*handler)(button); });
  });
}

void TForm1::GiveSpeedButtonsKeys() {
  // The two speed buttons take no focus and have no access key; these keys,
  // used by nothing else in the window, let the keyboard reach them.
  const std::pair<TSpeedButton*, QKeySequence> keys[] = {
      {SpeedButton2, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {SpeedButton1, QKeySequence(Qt::CTRL | Qt::Key_D)}};
  for (const auto& [button, key] : keys) {
    button->setShortcut(key);
    button->setAccessibleDescription(button->toolTip() + QLatin1Char(' ') +
                                     key.toString(QKeySequence::NativeText));
  }
  // A box leaves these keys to the window rather than editing with them.
  auto* filter = new WindowKeysFilter({keys[0].second, keys[1].second}, this);
  for (TEdit* box : ClientArea->findChildren<TEdit*>()) box->installEventFilter(filter);
}

void TForm1::KeepLabelsOffTheirNeighbours() {
  // Each label stops short of the control beside it: a box's label of its
  // box, a counter of the slash or of the bevel's edge.
  const std::pair<TLabel*, QWidget*> boxLabels[] = {
      {Label4, Edit1},  {Label5, Edit2},  {Label6, Edit3},  {Label7, Edit4},
      {Label8, Edit13}, {Label9, Edit11}, {Label10, Edit12}};
  for (const auto& [label, box] : boxLabels) label->SetNeighbourEdge(box->x());
  Label1->SetNeighbourEdge(Bevel1->x() + 2);
  Label2->SetNeighbourEdge(Label3->geometry().right() + 1);
}

void TForm1::NameForScreenReaders() {
  // Each box is named by the label beside it, each button by its caption.
  const std::pair<TEdit*, QString> boxes[] = {{Edit1, Label4->text()},  {Edit2, Label5->text()},
                                              {Edit3, Label6->text()},  {Edit12, Label10->text()},
                                              {Edit11, Label9->text()}, {Edit13, Label8->text()}};
  for (const auto& [box, name] : boxes) box->setAccessibleName(name);
  TEdit* const choices[] = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10};
  for (int k = 0; k < 7; ++k) choices[k]->setAccessibleName(QStringLiteral("選択枝 %1").arg(k + 1));
  for (QAbstractButton* button : ClientArea->findChildren<QAbstractButton*>())
    button->setAccessibleName(QString(button->text()).remove(QLatin1Char('&')));
}

void TForm1::ApplyTextHeightRule() {
  const int textHeight = TextHeightOf(font());
  if (textHeight != DesignTextHeight) {
    ScaleChildren(ClientArea, textHeight);
    resize(ScaleByTextHeight(width(), textHeight), ScaleByTextHeight(height(), textHeight));
  }
  // Scroll bars appear once the window is smaller than its controls.
  QRect extent;
  for (QWidget* child : ClientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    extent |= child->geometry();
  ClientArea->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

// FormView --------------------------------------------------------------

AnsiString TForm1::EditText(int box) const { return edits_.at(static_cast<size_t>(box))->Text(); }

void TForm1::SetEditText(int box, const AnsiString& text) {
  edits_.at(static_cast<size_t>(box))->SetText(text);
}

void TForm1::SetEditVisible(int box, bool visible) {
  edits_.at(static_cast<size_t>(box))->setVisible(visible);
}

void TForm1::FocusEdit(int box) {
  edits_.at(static_cast<size_t>(box))->setFocus(Qt::OtherFocusReason);
}

void TForm1::SetLabelCaption(int label, const QString& text) {
  (label == ProblemNumberLabel ? Label1 : Label2)->SetCaption(text);
}

void TForm1::SetWindowCaption(const QString& text) { setWindowTitle(text); }

// The window's events -----------------------------------------------------

void TForm1::FormCreate(QObject* /*Sender*/) {
  state_.ProblemList = std::make_unique<TStringList>();
  random_->SeedFromClock();
  state_.FileName.clear();
  ApplyMinimumSize(state_);
  ShowProblem(state_, *this);
}

void TForm1::FormShow(QObject* /*Sender*/) { Edit1->setFocus(Qt::OtherFocusReason); }

void TForm1::FormClose(QObject* /*Sender*/) { state_.ProblemList.reset(); }

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing counts; a window coming back from the task bar
  // is no new show of the form.
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  TApplication::Dispatch([this] { FormShow(this); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  TApplication::Dispatch([this] { FormClose(this); });
  event->accept();
}

// The commands --------------------------------------------------------------

void TForm1::BitBtn2Click(QObject* /*Sender*/) {
  OpenProblemFileCommand(state_, *this, *openDialog1_);
}

void TForm1::BitBtn3Click(QObject* /*Sender*/) { SaveProblemFileCommand(state_, *saveDialog1_); }

void TForm1::BitBtn4Click(QObject* /*Sender*/) { GoForward(state_, *this); }

void TForm1::BitBtn8Click(QObject* /*Sender*/) { GoBack(state_, *this); }

void TForm1::BitBtn7Click(QObject* /*Sender*/) { GoLast(state_, *this); }

void TForm1::BitBtn5Click(QObject* /*Sender*/) { ChangeProblem(state_, *this); }

void TForm1::BitBtn6Click(QObject* /*Sender*/) { AddProblem(state_, *this); }

void TForm1::BitBtn10Click(QObject* /*Sender*/) { MoveProblemToEnd(state_, *this); }

void TForm1::BitBtn9Click(QObject* /*Sender*/) { ClearProblemBoxes(*this); }

void TForm1::SpeedButton2Click(QObject* /*Sender*/) { EditSplitText(*this); }

void TForm1::SpeedButton1Click(QObject* /*Sender*/) { SplitIntoChoices(*this, *random_); }
