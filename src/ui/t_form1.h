#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "problems/editor_state.h"
#include "problems/form_view.h"

class QAbstractButton;
class TEdit;
class TOpenDialog;
class TSaveDialog;
class ProgramRandom;

namespace Ui {
class TForm1;
}

// The main window. Its controls come from the form t_form1.ui under the
// names Edit1 ... Edit13, Label1 ... Label10, BitBtn1 ... BitBtn10,
// SpeedButton1, SpeedButton2, Bevel1, StaticText1 and Memo1, found by those
// names with findChild. Every click handler runs through the application's
// dispatch point, so an exception ends the handler and shows in the error
// box.
class TForm1 : public QWidget, public FormView {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  EditorState& State() { return state_; }
  const EditorState& State() const { return state_; }
  TOpenDialog& OpenDialog1() { return *openDialog1_; }
  TSaveDialog& SaveDialog1() { return *saveDialog1_; }

  // FormView over the widgets.
  AnsiString EditText(Box box) const override;
  void SetEditText(Box box, const AnsiString& text) override;
  void SetEditVisible(Box box, bool visible) override;
  void FocusEdit(Box box) override;
  void SetCounterCaption(Counter counter, const QString& text) override;
  void SetWindowCaption(const QString& text) override;

  // The window's own events.
  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void FormClose(QObject* Sender);

  // The commands.
  void BitBtn2Click(QObject* Sender);
  void BitBtn3Click(QObject* Sender);
  void BitBtn4Click(QObject* Sender);
  void BitBtn8Click(QObject* Sender);
  void BitBtn7Click(QObject* Sender);
  void BitBtn5Click(QObject* Sender);
  void BitBtn6Click(QObject* Sender);
  void BitBtn10Click(QObject* Sender);
  void BitBtn9Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Binds a button's click to a handler run through the dispatch point;
  // once the problem set is freed no handler runs any more.
  void Bind(QAbstractButton* button, void (TForm1::*handler)(QObject*));
  void ShowButtonPictures();
  void ApplyControlLooks();
  void ApplyTextHeightRule();
  void KeepCaptionSizes();
  void KeepLabelsOffTheirNeighbours();
  void GiveSpeedButtonsKeys();
  void NameForScreenReaders();
  TEdit* EditBox(Box box) const;

  // Memo1 is part of the form but stays hidden and unused: the split keeps
  // its phrases in a list of its own.
  std::unique_ptr<Ui::TForm1> ui_;
  EditorState state_;
  // Edit1 to Edit13, by box.
  std::array<TEdit*, 13> edits_{};
  std::unique_ptr<TOpenDialog> openDialog1_;
  std::unique_ptr<TSaveDialog> saveDialog1_;
  std::unique_ptr<ProgramRandom> random_;
  bool shown_ = false;
};
