// The answer rules beyond the exact one, built on FindExactOrders: a
// one-extra-word problem tries every way of leaving its extra choices out,
// and a lower-case first word tries the sentence with its first letter in
// lower case. Each try is an exact search of its own; their results are
// merged into one AnswerSearch.

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "publish/check/answer_order.h"
#include "publish/check/extra_word.h"

namespace {

// The first byte of the text after its blanks (ASCII and the full-width
// blank), or 0 when it holds nothing else.
char FirstByte(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
    } else if (static_cast<unsigned char>(text[at]) == 0x81 && at + 1 < text.size() &&
               static_cast<unsigned char>(text[at + 1]) == 0x40) {
      at += 2;
    } else {
      return text[at];
    }
  }
  return 0;
}

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
char AsciiLower(char c) { return static_cast<char>(c - 'A' + 'a'); }

// Whether the lower-case first word can apply: no sentence start, an
// English sentence that begins with a capital letter, and a choice that
// begins with that letter in lower case.
bool LowerStartApplies(const Problem& problem) {
  if (FirstByte(problem.sentenceStart()) != 0) return false;
  const char first = FirstByte(problem.english());
  if (!IsAsciiUpper(first)) return false;
  const std::array<std::string_view, ChoiceCount> choices = problem.choices();
  return std::any_of(choices.begin(), choices.end(), [&](std::string_view choice) {
    return FirstByte(choice) == AsciiLower(first);
  });
}

class RuleSearch {
 public:
  RuleSearch(const Problem& problem, std::size_t listLimit, bool lower)
      : problem_(problem), limit_(listLimit), lower_(lower) {
    out_.filled = FilledSlots(problem);
    out_.target.Own(CompareForm(problem.english()));
    if (lower_) {
      lowered_ = CompareForm(problem.english());
      lowered_[0] = AsciiLower(lowered_[0]);
    }
  }

  // Every way of leaving `leaveOut` of the filled choices out.
  AnswerSearch Run(std::int32_t leaveOut) {
    out_.leaveOut = leaveOut;
    const auto pieces = static_cast<unsigned>(out_.filled.size());
    // Leaving every choice out leaves nothing to answer.
    if (pieces <= static_cast<unsigned>(leaveOut)) return std::move(out_);
    for (unsigned mask = 0; mask < (1U << pieces); ++mask)
      if (std::popcount(mask) == leaveOut) Try(mask, limit_, out_);
    return std::move(out_);
  }

  // The choices each of which, left out alone, lets the others rebuild the
  // sentence.
  ChoiceOrder FitsWithoutOne() {
    // The pieces join with at most one blank between them: a sentence
    // shorter than the rest's texts, or longer than them and the blanks,
    // is no search's worth (sets of pieces that fit nothing are common
    // among failures).
    std::vector<std::size_t> lengths;
    std::size_t bytes = 0;
    std::size_t blanks = 0;
    for (std::string_view text : {problem_.sentenceStart(), problem_.sentenceEnd()}) {
      const std::size_t length = CompareForm(text).size();
      bytes += length;
      blanks += length > 0 ? 1 : 0;
    }
    for (std::int32_t slot : out_.filled) {
      lengths.push_back(CompareForm(problem_.choice(static_cast<std::size_t>(slot))).size());
      bytes += lengths.back();
      blanks += lengths.back() > 0 ? 1 : 0;
    }
    const std::size_t target = out_.target.size();
    ChoiceOrder fits;
    for (std::size_t i = 0; i < out_.filled.size(); ++i) {
      const std::size_t rest = bytes - lengths[i];
      if (target < rest || target > rest + blanks) continue;
      AnswerSearch one;
      one.filled = out_.filled;
      Try(1U << i, 1, one);
      if (one.orderCount > 0) fits.push_back(out_.filled[i]);
    }
    return fits;
  }

 private:
  // The exact searches of the problem without the choices of `mask` (bits
  // over `filled`), merged into `into`.
  void Try(unsigned mask, std::size_t limit, AnswerSearch& into) {
    Problem::Fields fields = problem_.fields();
    for (std::size_t i = 0; i < into.filled.size(); ++i)
      if ((mask >> i & 1U) != 0)
        fields[static_cast<std::size_t>(SlotChoice1 + into.filled[i])] = {};
    Merge(FindExactOrders(Changed(fields), Room(limit, into)), mask, false, into);
    if (!lower_) return;
    fields[SlotEnglish] = lowered_;
    Merge(FindExactOrders(Changed(fields), Room(limit, into)), mask, true, into);
  }

  // The problem with these fields, its texts copied into one buffer of the
  // search's own, as a problem's texts lie in one place. The problem lasts
  // until the next change.
  Problem Changed(const Problem::Fields& fields) {
    std::size_t size = 0;
    for (std::string_view field : fields) size += field.size();
    changedText_.clear();
    changedText_.reserve(size);
    for (std::string_view field : fields) changedText_ += field;
    Problem::Fields held;
    std::size_t at = 0;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      held[k] = std::string_view(changedText_).substr(at, fields[k].size());
      at += fields[k].size();
    }
    Problem changed;
    changed.number = problem_.number;
    changed.Hold(held);  // one buffer, in order: always held
    return changed;
  }

  // A search lists at least one order, so that it can tell the others.
  static std::size_t Room(std::size_t limit, const AnswerSearch& into) {
    return limit > into.orders.size() ? limit - into.orders.size() : 1;
  }

  void Merge(AnswerSearch part, unsigned mask, bool lowered, AnswerSearch& into) {
    const auto leftOut = static_cast<std::uint8_t>(mask);
    if (part.orderCount == 0) {
      if (!tried_ || part.rebuiltBytes > into.rebuiltBytes) {
        tried_ = true;
        into.rebuiltBytes = part.rebuiltBytes;
        into.startMatched = part.startMatched;
        into.rebuiltChoices = std::move(part.rebuiltChoices);
        into.rebuiltWithout.clear();
        for (std::size_t i = 0; i < into.filled.size(); ++i)
          if ((mask >> i & 1U) != 0) into.rebuiltWithout.push_back(into.filled[i]);
      }
      return;
    }
    // The part's filled choices are the whole's, less those of the mask.
    std::size_t partIndex = 0;
    for (std::size_t i = 0; i < into.filled.size(); ++i) {
      if ((mask >> i & 1U) != 0) continue;
      if ((part.swappable >> partIndex & 1U) != 0)
        into.swappable |= static_cast<std::uint8_t>(1U << i);
      ++partIndex;
    }
    into.orderCount += part.orderCount;
    for (ChoiceOrder& order : part.orders)
      if (into.orders.size() < limit_) into.orders.push_back(std::move(order));
    into.lowerStart = into.lowerStart || lowered;
    // The sentence in lower case after it as is: the same choices left out.
    if (std::find(masks_.begin(), masks_.end(), mask) != masks_.end()) return;
    masks_.push_back(mask);
    into.extraChoices |= leftOut;
    // Extra choices of the same texts leave the same answer: the choices
    // only trade places with their copies.
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < into.filled.size(); ++i)
      if ((mask >> i & 1U) != 0)
        texts.push_back(CompareForm(problem_.choice(static_cast<std::size_t>(into.filled[i]))));
    std::sort(texts.begin(), texts.end());
    if (std::find(extraTexts_.begin(), extraTexts_.end(), texts) == extraTexts_.end()) {
      extraTexts_.push_back(std::move(texts));
      ++into.extraSets;
    } else {
      into.swappable |= leftOut | static_cast<std::uint8_t>(firstMask_);
    }
    if (firstMask_ < 0) firstMask_ = static_cast<int>(mask);
  }

  const Problem& problem_;
  std::size_t limit_;
  bool lower_;
  std::string lowered_;
  std::string changedText_;
  AnswerSearch out_;
  bool tried_ = false;
  // The texts of each different set of extra choices, and the first set.
  std::vector<std::vector<std::string>> extraTexts_;
  int firstMask_ = -1;
  std::vector<unsigned> masks_;
};

}  // namespace

AnswerSearch FindAnswerOrders(const Problem& problem, std::size_t listLimit) {
  const std::int32_t leaveOut = LeaveOutCount(problem.japanese());
  const bool lower = LowerStartApplies(problem);
  // Made in place, not moved from a search of its own.
  const bool exact = leaveOut == 0 && !lower;
  AnswerSearch search = exact ? FindExactOrders(problem, listLimit)
                              : RuleSearch(problem, listLimit, lower).Run(leaveOut);
  if (exact && search.orderCount > 0) search.extraSets = 1;
  // A problem that rebuilds once one choice is left out is most likely a
  // one-extra-word problem whose instruction is missing.
  if (search.None() && leaveOut == 0 && search.filled.size() >= 3 && !search.target.empty())
    search.fitsWithout = RuleSearch(problem, 1, lower).FitsWithoutOne();
  return search;
}

ChoiceOrder LeftOutChoices(const AnswerSearch& search, const ChoiceOrder& order) {
  ChoiceOrder left;
  for (std::int32_t slot : search.filled)
    if (std::find(order.begin(), order.end(), slot) == order.end()) left.push_back(slot);
  return left;
}
