#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "problems/form_view.h"

// The main window as plain values, for driving commands without widgets.
// Box and label numbers follow the window: texts[1] is Edit1, and so on.
struct FakeFormView : FormView {
  std::array<AnsiString, 14> texts{};
  std::array<bool, 14> visible{};
  std::array<QString, 3> labels{QString(), QStringLiteral("***"), QStringLiteral("***")};
  QString caption = QStringLiteral("Quorvel  ");
  int focused = 0;
  // What Edit<focused> held when it received the focus.
  AnsiString textAtFocus;
  // Every call in order, as "set 3", "show 13", "hide 13", "focus 1",
  // "label 2", "caption": for checking the order in which a command works.
  std::vector<std::string> log;

  FakeFormView() {
    visible.fill(true);
    visible[13] = false;
    texts[13] = cp932::FromUnicode(u" /を適当な位置に挿入して下さい。最後は | を入れます。");
  }

  AnsiString EditText(int box) const override { return texts.at(static_cast<size_t>(box)); }
  void SetEditText(int box, const AnsiString& text) override {
    texts.at(static_cast<size_t>(box)) = text;
    log.push_back("set " + std::to_string(box));
  }
  void SetEditVisible(int box, bool shown) override {
    visible.at(static_cast<size_t>(box)) = shown;
    log.push_back((shown ? "show " : "hide ") + std::to_string(box));
  }
  void FocusEdit(int box) override {
    focused = box;
    textAtFocus = texts.at(static_cast<size_t>(box));
    log.push_back("focus " + std::to_string(box));
  }
  void SetLabelCaption(int label, const QString& text) override {
    labels.at(static_cast<size_t>(label)) = text;
    log.push_back("label " + std::to_string(label));
  }
  void SetWindowCaption(const QString& text) override {
    caption = text;
    log.push_back("caption");
  }
};
