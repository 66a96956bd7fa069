#pragma once

#include <QAbstractItemView>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>
#include <memory>

#include "platform/error_box.h"
#include "platform/t_file_dialog.h"
#include "support/form_controls.h"
#include "ui/t_form1.h"

// The real main window, offscreen, with its file dialogs answered by the
// test and its error boxes noted instead of shown.
class WindowSession {
 public:
  WindowSession() {
    previous_ = SetErrorBoxPresenter([this](const QString& caption, const QString& text) {
      errors_ << caption + QStringLiteral("|") + text;
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) qFatal("the window did not show");
  }
  ~WindowSession() {
    form_.reset();
    SetErrorBoxPresenter(previous_);
  }
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  TForm1& Form() { return *form_; }
  // Every error box shown so far, as "caption|message".
  const QStringList& Errors() const { return errors_; }

  // Presses "開く" and picks `path` in the open dialog.
  void Open(const QString& path) { Answer(form_->OpenDialog1(), path, Button(*form_, "BitBtn2")); }
  // Presses "保存" and confirms `path` in the save dialog.
  void SaveAs(const QString& path) {
    Answer(form_->SaveDialog1(), path, Button(*form_, "BitBtn3"));
  }

 private:
  // The whole path goes into the name box, as typed, and the dialog is
  // confirmed. The proposed file is unselected first: a file selected in
  // the list would win over the typed name.
  static void Answer(TFileDialog& dialog, const QString& path, QAbstractButton* button) {
    dialog.SetRunner([path](QFileDialog& qt) {
      auto* name = qt.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) return int(QDialog::Rejected);
      for (auto* view : qt.findChildren<QAbstractItemView*>())
        if (view->selectionModel() != nullptr) view->selectionModel()->clear();
      name->setText(path);
      return int(QDialog::Accepted);
    });
    button->click();
    dialog.SetRunner({});
  }

  std::unique_ptr<TForm1> form_;
  QStringList errors_;
  ErrorBoxPresenter previous_;
};
