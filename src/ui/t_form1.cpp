#include "ui/t_form1.h"

#include <QCloseEvent>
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
#include "platform/task_bar_name.h"
#include "platform/window_keys_filter.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"
#include "ui/file_filters.h"
#include "ui/pictures/button_picture.h"
#include "ui/text_height_scaling.h"
#include "ui/window_fonts.h"
#include "ui_t_form1.h"

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      openDialog1_(std::make_unique<TOpenDialog>(this)),
      saveDialog1_(std::make_unique<TSaveDialog>(this)),
      random_(std::make_unique<ProgramRandom>()) {
  // The window font first, so the controls are built in it.
  setFont(WindowFont(12, false));
  ui_->setupUi(this);
  // The form gives the client area; the window's frame stands at 38, 106.
  move(38, 106);
  // The task bar names the program by its title, the caption being the
  // window's own.
  SetTaskBarName(this, TApplication::Title());
  edits_ = {ui_->Edit1, ui_->Edit2, ui_->Edit3,  ui_->Edit4,  ui_->Edit5,  ui_->Edit6, ui_->Edit7,
            ui_->Edit8, ui_->Edit9, ui_->Edit10, ui_->Edit11, ui_->Edit12, ui_->Edit13};
  ShowButtonPictures();
  ApplyControlLooks();
  ApplyTextHeightRule();
  KeepCaptionSizes();
  // Labels take the size of their text in the font really in use.
  for (TLabel* label : ui_->ClientArea->findChildren<TLabel*>()) label->SetCaption(label->text());
  KeepLabelsOffTheirNeighbours();
  NameForScreenReaders();
  auto* hints = new THintFilter(this);
  for (QWidget* control : ui_->ClientArea->findChildren<QWidget*>())
    if (!control->toolTip().isEmpty()) hints->Watch(control);

  openDialog1_->SetDefaultExt(QString::fromUtf16(ProblemFileExt));
  openDialog1_->SetFilter(QString::fromUtf16(OpenDialogFilter));
  saveDialog1_->SetDefaultExt(QString::fromUtf16(ProblemFileExt));
  saveDialog1_->SetFilter(QString::fromUtf16(SaveDialogFilter));

  Bind(ui_->BitBtn2, &TForm1::BitBtn2Click);
  Bind(ui_->BitBtn3, &TForm1::BitBtn3Click);
  Bind(ui_->BitBtn4, &TForm1::BitBtn4Click);
  Bind(ui_->BitBtn8, &TForm1::BitBtn8Click);
  Bind(ui_->BitBtn7, &TForm1::BitBtn7Click);
  Bind(ui_->BitBtn5, &TForm1::BitBtn5Click);
  Bind(ui_->BitBtn6, &TForm1::BitBtn6Click);
  Bind(ui_->BitBtn10, &TForm1::BitBtn10Click);
  Bind(ui_->BitBtn9, &TForm1::BitBtn9Click);
  Bind(ui_->SpeedButton2, &TForm1::SpeedButton2Click);
  Bind(ui_->SpeedButton1, &TForm1::SpeedButton1Click);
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

void TForm1::ShowButtonPictures() {
  const std::pair<TBitBtn*, const char*> pictures[] = {{ui_->BitBtn2, "open"},
                                                       {ui_->BitBtn3, "save"},
                                                       {ui_->BitBtn4, "forward"},
                                                       {ui_->BitBtn8, "back"},
                                                       {ui_->BitBtn1, "close"}};
  for (const auto& [button, name] : pictures) button->SetGlyph(ButtonPicture(QLatin1String(name)));
}

void TForm1::ApplyControlLooks() {
  for (TLabel* caption :
       {ui_->Label4, ui_->Label5, ui_->Label6, ui_->Label7, ui_->Label8, ui_->Label9, ui_->Label10})
    ApplyControlLook(caption, ControlLook::Caption);
  for (TEdit* box : edits_)
    ApplyControlLook(box, box == ui_->Edit13 ? ControlLook::SplitBox : ControlLook::Box);
  ApplyControlLook(ui_->Label1, ControlLook::Counter);
  ApplyControlLook(ui_->Label2, ControlLook::Counter);
  ApplyControlLook(ui_->Label3, ControlLook::Slash);
  ApplyControlLook(ui_->StaticText1, ControlLook::Version);
}

void TForm1::GiveSpeedButtonsKeys() {
  // The two speed buttons take no focus and have no access key; these keys,
  // used by nothing else in the window, let the keyboard reach them.
  const std::pair<TSpeedButton*, QKeySequence> keys[] = {
      {ui_->SpeedButton2, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {ui_->SpeedButton1, QKeySequence(Qt::CTRL | Qt::Key_D)}};
  for (const auto& [button, key] : keys) {
    button->setShortcut(key);
    button->setAccessibleDescription(button->toolTip() + QLatin1Char(' ') +
                                     key.toString(QKeySequence::NativeText));
  }
  // A box leaves these keys to the window rather than editing with them.
  auto* filter = new WindowKeysFilter({keys[0].second, keys[1].second}, this);
  for (TEdit* box : ui_->ClientArea->findChildren<TEdit*>()) box->installEventFilter(filter);
}

void TForm1::KeepCaptionSizes() {
  // In the window's own face each caption sizes itself to the layout's
  // width. A stand-in draws them at other widths (VL PGothic: "1-7" 21
  // pixels for 18, "タイトル" 48 for 39, "/" 8 for 10), so the captions whose
  // text never changes keep the layout's sizes, drawn narrower where the
  // stand-in is wider. The counters still size themselves to their numbers.
  if (WindowFamily() == QString::fromUtf16(WindowFaceName)) return;
  for (TLabel* caption : {ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label6, ui_->Label7,
                          ui_->Label8, ui_->Label9, ui_->Label10})
    caption->SetAutoSize(false);
}

void TForm1::KeepLabelsOffTheirNeighbours() {
  // Each label stops short of the control beside it: a box's label of its
  // box, a counter of the slash or of the bevel's edge.
  const std::pair<TLabel*, QWidget*> boxLabels[] = {
      {ui_->Label4, ui_->Edit1},  {ui_->Label5, ui_->Edit2},  {ui_->Label6, ui_->Edit3},
      {ui_->Label7, ui_->Edit4},  {ui_->Label8, ui_->Edit13}, {ui_->Label9, ui_->Edit11},
      {ui_->Label10, ui_->Edit12}};
  for (const auto& [label, box] : boxLabels) label->SetNeighbourEdge(box->x());
  ui_->Label1->SetNeighbourEdge(ui_->Bevel1->x() + 2);
  ui_->Label2->SetNeighbourEdge(ui_->Label3->geometry().right() + 1);
}

void TForm1::NameForScreenReaders() {
  // Each box is named by the label beside it, each button by its caption.
  const std::pair<TEdit*, QString> boxes[] = {
      {ui_->Edit1, ui_->Label4->text()},  {ui_->Edit2, ui_->Label5->text()},
      {ui_->Edit3, ui_->Label6->text()},  {ui_->Edit12, ui_->Label10->text()},
      {ui_->Edit11, ui_->Label9->text()}, {ui_->Edit13, ui_->Label8->text()}};
  for (const auto& [box, name] : boxes) box->setAccessibleName(name);
  TEdit* const choices[] = {ui_->Edit4, ui_->Edit5, ui_->Edit6, ui_->Edit7,
                            ui_->Edit8, ui_->Edit9, ui_->Edit10};
  for (int k = 0; k < ChoiceCount; ++k)
    choices[k]->setAccessibleName(QStringLiteral("選択枝 %1").arg(k + 1));
  for (QAbstractButton* button : ui_->ClientArea->findChildren<QAbstractButton*>())
    button->setAccessibleName(QString(button->text()).remove(QLatin1Char('&')));
}

void TForm1::ApplyTextHeightRule() {
  const int textHeight = TextHeightOf(font());
  if (textHeight != DesignTextHeight) {
    ScaleChildren(ui_->ClientArea, textHeight);
    resize(ScaleByTextHeight(width(), textHeight), ScaleByTextHeight(height(), textHeight));
  }
  // Scroll bars appear once the window is smaller than its controls.
  QRect extent;
  for (QWidget* child : ui_->ClientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    extent |= child->geometry();
  ui_->ClientArea->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

// FormView --------------------------------------------------------------

TEdit* TForm1::EditBox(Box box) const { return edits_.at(static_cast<size_t>(BoxNumber(box) - 1)); }

AnsiString TForm1::EditText(Box box) const { return EditBox(box)->Text(); }

void TForm1::SetEditText(Box box, const AnsiString& text) { EditBox(box)->SetText(text); }

void TForm1::SetEditVisible(Box box, bool visible) { EditBox(box)->setVisible(visible); }

void TForm1::FocusEdit(Box box) { EditBox(box)->TakeFocus(); }

void TForm1::SetCounterCaption(Counter counter, const QString& text) {
  switch (counter) {
    case Counter::ProblemNumber:
      ui_->Label1->SetCaption(text);
      return;
    case Counter::ProblemCount:
      ui_->Label2->SetCaption(text);
      return;
  }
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

void TForm1::FormShow(QObject* /*Sender*/) { ui_->Edit1->setFocus(Qt::OtherFocusReason); }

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
