#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/string_list.h"
#include "problems/editor_state.h"
#include "support/fake_form_view.h"

// The editor as plain values, driven by the commands as they read step by
// step: every line is read, appended, inserted or deleted one at a time,
// with the string list's bounds rule checked at each step. The commands
// under test are compared against it.
struct StepModel {
  // A list operation outside the bounds, with its index.
  struct IndexError {
    std::int32_t index;
  };

  std::vector<std::string> lines;
  std::int32_t currentIndex = 1;
  // Boxes and counters by the n of Edit<n> and Label<n>.
  ByBox<std::string> texts{};
  ByBox<bool> visible{};
  ByCounter<QString> labels{};

  enum class Command { Forward, Back, Last, Change, Add, MoveToEnd, Clear };

  std::int32_t Count() const { return static_cast<std::int32_t>(lines.size()); }

  const std::string& Read(std::int32_t i) const {
    if (i < 0 || i >= Count()) throw IndexError{i};
    return lines[static_cast<std::size_t>(i)];
  }
  void Replace(std::int32_t i, const std::string& text) {
    Read(i);
    lines[static_cast<std::size_t>(i)] = text;
  }
  void InsertAt(std::int32_t i, const std::string& text) {
    if (i < 0 || i > Count()) throw IndexError{i};
    lines.insert(lines.begin() + i, text);
  }
  void Append(const std::string& text) { lines.push_back(text); }
  void DeleteAt(std::int32_t i) {
    Read(i);
    lines.erase(lines.begin() + i);
  }

  std::int32_t LastProblem() const { return Count() - Count() % 11 - 10; }

  void Show() {
    visible[13] = false;
    if (Count() > 11) {
      texts[1] = Read(0);
      for (std::int32_t s = 0; s <= 10; ++s) texts[s + 2] = Read(currentIndex + s);
    }
    labels[1] = QString::number(currentIndex / 11 + 1);
    labels[2] = QString::number((Count() - Count() % 11) / 11);
  }

  void EmptyBoxes() {
    for (int box = 2; box <= 13; ++box) texts[box].clear();
  }

  void Run(Command command) {
    switch (command) {
      case Command::Forward:
        if (LastProblem() < currentIndex + 11)
          currentIndex = 1;
        else
          currentIndex += 11;
        Show();
        break;
      case Command::Back:
        if (currentIndex >= 2)
          currentIndex -= 11;
        else
          currentIndex = LastProblem();
        Show();
        break;
      case Command::Last:
        currentIndex = LastProblem();
        Show();
        break;
      case Command::Change:
        if (Count() + 10 > currentIndex) {
          Replace(0, texts[1]);
          for (std::int32_t k = 0; k <= 10; ++k) Replace(currentIndex + k, texts[k + 2]);
        }
        Show();
        EmptyBoxes();
        break;
      case Command::Add: {
        currentIndex += 11;
        const std::int32_t n = Count();
        for (std::int32_t k = 0; k <= 10; ++k) {
          if (currentIndex < n)
            InsertAt(currentIndex + k, texts[k + 2]);
          else
            Append(texts[k + 2]);
        }
        Show();
        EmptyBoxes();
        break;
      }
      case Command::MoveToEnd:
        if (Count() < 11) return;
        if (currentIndex >= 1) {
          for (int pass = 0; pass < 11; ++pass) {
            const std::string line = Read(currentIndex);
            Append(line);
            DeleteAt(currentIndex);
          }
        }
        Show();
        break;
      case Command::Clear:
        EmptyBoxes();
        break;
    }
  }

  // The same starting point as a real state and view.
  void CopyFrom(const EditorState& state, const FakeFormView& view) {
    lines.clear();
    for (int i = 0; i < state.ProblemList->Count(); ++i) lines.push_back(state.ProblemList->Get(i));
    currentIndex = state.CurrentIndex;
    texts = view.texts;
    visible = view.visible;
    labels = view.labels;
  }
};
