#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/problem_set.h"

// The text as the answer check compares it: every run of blanks (ASCII
// blank or the full-width blank 0x81 0x40) becomes one ASCII blank, blanks
// at both ends go, and so does a blank right before . , ? ! ; or :.
// Everything else stays byte for byte, read as code page 932 characters.
std::string CompareForm(std::string_view text);

// An order of a problem's choices: choice slots (0 to 6) in answer order.
using ChoiceOrder = std::vector<std::int32_t>;

// What the search for a problem's answer finds.
struct AnswerSearch {
  // The non-empty choices, by slot, in stored order.
  ChoiceOrder filled;
  // Every order of the filled choices for which sentence start, the choices
  // in that order and the sentence end, compared in CompareForm with a blank
  // between pieces, give the English sentence. In the order the search found
  // them: stored order first where it is one.
  std::vector<ChoiceOrder> orders;
  // The compare form of the English sentence.
  std::string target;
  // The longest start of `target` that some sequence of pieces rebuilds (in
  // bytes), and the pieces that got there: whether the sentence start
  // matched, then the choice slots in order.
  std::size_t rebuiltBytes = 0;
  bool startMatched = false;
  ChoiceOrder rebuiltChoices;

  bool Unique() const { return orders.size() == 1; }
  bool Ambiguous() const { return orders.size() > 1; }
  bool None() const { return orders.empty(); }
};

// Finds the orders by matching prefixes: a branch ends at its first piece
// that does not continue the sentence, so no arrangement is joined whole.
AnswerSearch FindAnswerOrders(const Problem& problem);

// The choice slots whose position is not the same in every order found:
// the choices a learner may swap and still be right.
ChoiceOrder SwappableChoices(const AnswerSearch& search);
