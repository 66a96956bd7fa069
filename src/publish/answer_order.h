#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/choice_order.h"
#include "publish/compare_text.h"
#include "publish/problem_set.h"

// The text as the answer check compares it: every run of blanks (ASCII
// blank or the full-width blank 0x81 0x40) becomes one ASCII blank, blanks
// at both ends go, and so does a blank right before . , ? ! ; or :.
// Everything else stays byte for byte, read as code page 932 characters: a
// lead byte followed by a byte that cannot trail it is a character alone.
std::string CompareForm(std::string_view text);

// How many right orders a search lists by default: enough for the key (which
// shows three and counts the rest) without keeping thousands of orders of
// interchangeable choices. `orderCount` always has the exact total.
inline constexpr std::size_t ListedOrders = 4;

// The most right orders a QTI item matches one by one in its response
// processing: past it the item would grow by the kilobyte for each order
// (5,040 for seven equal choices), so such a problem is left out of QTI.
inline constexpr std::uint64_t QtiOrderLimit = 24;

// What the search for a problem's answer finds.
struct AnswerSearch {
  // The non-empty choices, by slot, in stored order.
  ChoiceOrder filled;
  // The first right orders: those for which sentence start, the choices in
  // that order and the sentence end, compared in CompareForm with a blank
  // between pieces, give the English sentence. In the order the search
  // finds them (stored order first where it is one), at most the limit the
  // search was given; `orderCount` says how many there are in all.
  std::vector<ChoiceOrder> orders;
  std::uint64_t orderCount = 0;
  // The filled choices (bit i for filled[i]) whose position is not the same
  // in every right order: the ones a learner may swap and still be right.
  std::uint8_t swappable = 0;
  // The compare form of the English sentence: where the sentence already is
  // its own compare form, a view of the problem's text, which the search
  // must not outlive.
  CompareText target;
  // The longest start of `target` that some sequence of pieces rebuilds (in
  // bytes), and the pieces that got there: whether the sentence start
  // matched, then the choice slots in order. Only searched for when no
  // order is right.
  std::size_t rebuiltBytes = 0;
  bool startMatched = false;
  ChoiceOrder rebuiltChoices;

  bool Unique() const { return orderCount == 1; }
  bool Ambiguous() const { return orderCount > 1; }
  bool None() const { return orderCount == 0; }
  // Every right order is in `orders`.
  bool AllListed() const { return orders.size() == orderCount; }
  // Forgets every right order (a problem that has nothing to answer).
  void ClearOrders() {
    orders.clear();
    orderCount = 0;
    swappable = 0;
  }
};

// Finds the orders by matching prefixes: a branch ends at its first piece
// that does not continue the sentence, so no arrangement is joined whole.
// The orders are counted, not listed: a count is kept for each place in the
// sentence and set of pieces used, so equal or interchangeable choices cost
// no more than distinct ones. At most `listLimit` orders are listed.
AnswerSearch FindAnswerOrders(const Problem& problem, std::size_t listLimit = ListedOrders);

// The choice slots whose position is not the same in every right order.
ChoiceOrder SwappableChoices(const AnswerSearch& search);
