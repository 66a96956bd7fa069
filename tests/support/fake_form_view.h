#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "problems/form_view.h"

// A value for each of the window's numbered controls, by its typed name or
// by the n of its control name (Edit<n>, Label<n>), as the tests count.
template <typename Key, typename T, std::size_t N>
struct ByNumber {
  std::array<T, N> values{};

  T& operator[](Key key) { return (*this)[static_cast<int>(key)]; }
  const T& operator[](Key key) const { return (*this)[static_cast<int>(key)]; }
  T& operator[](int n) { return values.at(static_cast<std::size_t>(n - 1)); }
  const T& operator[](int n) const { return values.at(static_cast<std::size_t>(n - 1)); }
  bool operator==(const ByNumber&) const = default;
};

template <typename T>
using ByBox = ByNumber<Box, T, 13>;
template <typename T>
using ByCounter = ByNumber<Counter, T, 2>;

// The main window as plain values, for driving commands without widgets.
struct FakeFormView : FormView {
  ByBox<AnsiString> texts{};
  ByBox<bool> visible{};
  ByCounter<QString> labels{{QStringLiteral("***"), QStringLiteral("***")}};
  QString caption = QStringLiteral("Quorvel  ");
  Box focused = Box::Title;
  // What the focused box held when it received the focus.
  AnsiString textAtFocus;
  // Every call in order, as "set 3", "show 13", "hide 13", "focus 1",
  // "label 2", "caption" (boxes and counters by the n of Edit<n> and
  // Label<n>): for checking the order in which a command works. Off for
  // the benchmarks, whose millions of calls it would only slow down.
  std::vector<std::string> log;
  bool keepLog = true;

  FakeFormView() {
    visible.values.fill(true);
    visible[Box::Split] = false;
    texts[Box::Split] =
        cp932::FromUnicode(u" /を適当な位置に挿入して下さい。最後は | を入れます。");
  }

  AnsiString EditText(Box box) const override { return texts[box]; }
  void SetEditText(Box box, const AnsiString& text) override {
    texts[box] = text;
    Note("set ", BoxNumber(box));
  }
  void SetEditVisible(Box box, bool shown) override {
    visible[box] = shown;
    Note(shown ? "show " : "hide ", BoxNumber(box));
  }
  void FocusEdit(Box box) override {
    focused = box;
    textAtFocus = texts[box];
    Note("focus ", BoxNumber(box));
  }
  void SetCounterCaption(Counter counter, const QString& text) override {
    labels[counter] = text;
    Note("label ", static_cast<int>(counter));
  }
  void SetWindowCaption(const QString& text) override {
    caption = text;
    if (keepLog) log.push_back("caption");
  }

 private:
  void Note(const char* what, int number) {
    if (keepLog) log.push_back(what + std::to_string(number));
  }
};
