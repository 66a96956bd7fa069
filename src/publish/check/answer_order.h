#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/set/choice_order.h"
#include "publish/set/compare_text.h"
#include "publish/set/order_list.h"
#include "publish/set/problem_set.h"

// The text as the answer check compares it: every run of blanks (ASCII
// blank or the full-width blank 0x81 0x40) becomes one ASCII blank, blanks
// at both ends go, and so does a blank right before . , ? ! ; or :.
// Everything else stays byte for byte, read as code page 932 characters: a
// lead byte followed by a byte that cannot trail it is a character alone.
std::string CompareForm(std::string_view text);

// The slots of the problem's non-empty choices, in stored order.
ChoiceOrder FilledSlots(const Problem& problem);

// Whether two texts have the same compare form. Builds no form where both
// texts already are their own, as most choices are.
bool SameCompareForm(std::string_view a, std::string_view b);

// How many right orders a search lists by default: enough for the key (which
// shows three and counts the rest) without keeping thousands of orders of
// interchangeable choices. `orderCount` always has the exact total.
inline constexpr std::size_t ListedOrders = 4;

// The most right orders a QTI item matches one by one in its response
// processing: past it the item would grow by the kilobyte for each order
// (5,040 for seven equal choices), so such a problem is left out of QTI.
inline constexpr std::uint64_t QtiOrderLimit = 24;

// What the search for a problem's answer finds.
// A set holds one for each problem, so the small members come last, packed.
struct AnswerSearch {
  // The first right orders: those for which sentence start, the choices in
  // that order and the sentence end, compared in CompareForm with a blank
  // between pieces, give the English sentence. In the order the search
  // finds them (stored order first where it is one), at most the limit the
  // search was given; `orderCount` says how many there are in all.
  OrderList orders;
  std::uint64_t orderCount = 0;
  // The compare form of the English sentence: where the sentence already is
  // its own compare form, a view of the problem's text, which the search
  // must not outlive.
  CompareText target;
  // The longest start of `target` that some sequence of pieces rebuilds (in
  // bytes), and the pieces that got there: whether the sentence start
  // matched (`startMatched`), then the choice slots in order. Only searched
  // for when no order is right. A problem's texts are less than 4 GB.
  std::uint32_t rebuiltBytes = 0;
  ChoiceOrder rebuiltChoices;
  // The non-empty choices, by slot, in stored order.
  ChoiceOrder filled;

  // The rules beyond the exact one (FindAnswerOrders):
  // Where no order is right: the choices left out of the attempt that
  // rebuilt the most (`rebuiltChoices` never holds them).
  ChoiceOrder rebuiltWithout;
  // Where no order is right and the sentence has no instruction: the
  // choices each of which, left out alone, lets the others rebuild it.
  ChoiceOrder fitsWithout;
  // How many choices the Japanese sentence's instruction leaves out of
  // every order (LeaveOutCount); each order then holds all but that many.
  std::int32_t leaveOut = 0;
  // The filled choices (bit i for filled[i]) that some right order leaves
  // out (`extraChoices`), and how many different sets of them the right
  // orders leave out: more than one is two different answers.
  std::uint32_t extraSets = 0;
  std::uint8_t extraChoices = 0;
  // The filled choices (bit i for filled[i]) whose position is not the same
  // in every right order: the ones a learner may swap and still be right.
  std::uint8_t swappable = 0;
  bool startMatched = false;
  // Some right order starts with the sentence's first word in lower case
  // (an empty sentence start, the English sentence beginning with a
  // capital letter).
  bool lowerStart = false;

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
    extraChoices = 0;
    extraSets = 0;
    lowerStart = false;
  }
};

// Finds the right orders of every filled choice under the exact rule alone
// (no choice left out, the sentence compared as it is). FindAnswerOrders
// (answer_rules.cpp) builds the other rules on it.
// It finds the orders by matching prefixes: a branch ends at its first piece
// that does not continue the sentence, so no arrangement is joined whole.
// The orders are counted, not listed: a count is kept for each place in the
// sentence and set of pieces used, so equal or interchangeable choices cost
// no more than distinct ones. At most `listLimit` orders are listed.
AnswerSearch FindExactOrders(const Problem& problem, std::size_t listLimit = ListedOrders);

// The one answer search every output takes its answers from: the exact rule,
// and also
// - a one-extra-word problem (LeaveOutCount of its Japanese sentence is N):
//   the orders of all but N choices, every way of leaving N out tried;
// - a lower-case first word: with an empty sentence start and an English
//   sentence that begins with a capital letter, the first choice placed may
//   differ from the sentence's first word in the case of its first letter.
// Orders of each kind follow those of the exact rule, in the search's order.
AnswerSearch FindAnswerOrders(const Problem& problem, std::size_t listLimit = ListedOrders);

// The filled choices that `order` leaves out, in stored order.
ChoiceOrder LeftOutChoices(const AnswerSearch& search, const ChoiceOrder& order);

// The choice slots whose position is not the same in every right order.
ChoiceOrder SwappableChoices(const AnswerSearch& search);
