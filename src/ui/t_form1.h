#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "problems/editor_state.h"
#include "problems/form_view.h"
#include "ui_t_form1.h"

class TOpenDialog;
class TSaveDialog;
class ProgramRandom;

// The main window. Its controls come from the form t_form1.ui under the
// names Edit1 ... Edit13, Label1 ... Label10, BitBtn1 ... BitBtn10,
// SpeedButton1, SpeedButton2, Bevel1, StaticText1 and Memo1. Every click
// handler runs through the application's dispatch point, so an exception
// ends the handler and shows in the error box.
class TForm1 : public QWidget, public Ui::TForm1, public FormView {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  EditorState& State() { return state_; }
  const EditorState& State() const { return state_; }
  TOpenDialog& OpenDialog1() { return *openDialog1_; }
  TSaveDialog& SaveDialog1() { return *saveDialog1_; }

  // FormView over the widgets.
  AnsiString EditText(int box) const override;
  void SetEditText(int box, const AnsiString& text) override;
  void SetEditVisible(int box, bool visible) override;
  void FocusEdit(int box) override;
  void SetLabelCaption(int label, const QString& text) override;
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
  void ApplyTextHeightRule();
  void KeepLabelsOffTheirNeighbours();
  void GiveSpeedButtonsKeys();
  void NameForScreenReaders();

  EditorState state_;
  std::array<TEdit*, 14> edits_{};
  std::unique_ptr<TOpenDialog> openDialog1_;
  std::unique_ptr<TSaveDialog> saveDialog1_;
  std::unique_ptr<ProgramRandom> random_;
  bool shown_ = false;
};
