/*
 * Finds the orders in which a problem's filled choices, placed between its sentence start and end,
 * rebuild its English sentence. Every piece and the sentence are first reduced to a compare form,
 * with blank runs collapsed to one blank. A depth-first search then tries each order, recording
 * full matches and the farthest partial rebuild. SwappableChoices compares the full matches
 * position by position.
 */
#include "publish/answer_order.h"

#include <algorithm>
#include <array>

#include "platform/cp932.h"

namespace {

// ASCII punctuation gets no blank before it, both in the compare form and where pieces are joined.
bool IsPunctuation(char c) {
  return c == '.' || c == ',' || c == '?' || c == '!' || c == ';' || c == ':';
}

// Bytes of the character at `at`: a lead byte takes the byte after it.
std::size_t CharAt(std::string_view text, std::size_t at) {
  // A lead byte in the last position counts as a single byte.
  return cp932::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Appends the compare form of `text` to `out`. The form is never longer
// than the text, since each blank it keeps stands for at least one byte.
void AppendCompareForm(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
  // The string grows by the text's size, gets written in place and is cut back at the end; the
  // form is never longer, so this is enough room.
  out.resize(from + text.size());
  char* const first = out.data() + from;
  char* to = first;
  bool pendingBlank = false;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte == ' ') {
      pendingBlank = true;
      ++at;
      continue;
    }
    // Runs of ASCII blanks and of the two-byte pair tested below collapse into one pending blank.
    const bool pair = cp932::IsLeadByte(byte) && at + 1 < end;
    if (pair && byte == 0x81 && static_cast<unsigned char>(at[1]) == 0x40) {
      pendingBlank = true;
      at += 2;
      continue;
    }
    // A pending blank is written only between kept characters and not before punctuation, so "  Hi
    // ,  you " becomes "Hi, you".
    if (pendingBlank && to != first && (pair || !IsPunctuation(*at))) *to++ = ' ';
    pendingBlank = false;
    *to++ = *at++;
    if (pair) *to++ = *at++;
  }
  out.resize(from + static_cast<std::size_t>(to - first));
}

class OrderSearch {
 public:
  OrderSearch(const Problem& problem, AnswerSearch& out) : out_(out) {
    // Every position of an ASCII sentence is a character boundary; others
    // get a table.
    const std::string& t = out_.target;
    ascii_ = std::all_of(t.begin(), t.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii_) {
      boundary_.assign(t.size() + 1, false);
      // Marks where each character starts, so a match cannot end inside a two-byte character.
      for (std::size_t at = 0; at < t.size(); at += CharAt(t, at)) boundary_[at] = true;
      boundary_[t.size()] = true;
    }
    // All pieces' forms in one buffer, sized once so the views stay valid.
    std::size_t total = problem.sentenceStart.size() + problem.sentenceEnd.size();
    for (std::int32_t slot : out_.filled)
      total += problem.choices[static_cast<std::size_t>(slot)].size();
    forms_.clear();
    forms_.reserve(total);
    // Offsets of start, end and up to seven choices: ChoiceCount + 3 entries.
    std::array<std::size_t, ChoiceCount + 3> bounds{};
    std::size_t piece = 0;
    bounds[piece++] = 0;
    AppendCompareForm(forms_, problem.sentenceStart);
    bounds[piece++] = forms_.size();
    AppendCompareForm(forms_, problem.sentenceEnd);
    bounds[piece++] = forms_.size();
    for (std::int32_t slot : out_.filled) {
      AppendCompareForm(forms_, problem.choices[static_cast<std::size_t>(slot)]);
      bounds[piece++] = forms_.size();
    }
    const std::string_view all = forms_;
    start_ = all.substr(bounds[0], bounds[1] - bounds[0]);
    end_ = all.substr(bounds[1], bounds[2] - bounds[1]);
    for (std::size_t i = 0; i < out_.filled.size(); ++i)
      choices_[i] = all.substr(bounds[i + 2], bounds[i + 3] - bounds[i + 2]);
    path_.clear();
  }

  void Run() {
    std::size_t at = 0;
    // The sentence start must open the target; only then does the search begin, with the start
    // counted as progress.
    if (!Continue(start_, at)) return;
    out_.startMatched = true;
    Note(at);
    Descend(at);
  }

 private:
  // Whether `form` continues the target at `at`, with the blank between
  // pieces that the compare form would keep; moves `at` past it.
  bool Continue(std::string_view form, std::size_t& at) const {
    if (form.empty()) return true;
    const std::string_view t = out_.target;
    std::size_t next = at;
    if (at > 0 && !IsPunctuation(form.front())) {
      if (next >= t.size() || t[next] != ' ') return false;
      ++next;
    }
    if (t.size() - next < form.size() || t.compare(next, form.size(), form) != 0) return false;
    if (!ascii_ && !boundary_[next + form.size()]) return false;
    at = next + form.size();
    return true;
  }

  void Note(std::size_t at) {
    // Keeps the farthest byte reached; on a tie, the path using more choices.
    if (at > out_.rebuiltBytes ||
        (at == out_.rebuiltBytes && path_.size() > out_.rebuiltChoices.size())) {
      out_.rebuiltBytes = at;
      out_.rebuiltChoices = path_;
    }
  }

  void Descend(std::size_t at) {
    // With every filled choice placed, the order counts only if the end piece reaches exactly the
    // target's end.
    if (path_.size() == out_.filled.size()) {
      std::size_t last = at;
      if (Continue(end_, last) && last == out_.target.size()) out_.orders.push_back(path_);
      return;
    }
    // used_ and path_ are undone after each try, so every order that fits the target is visited;
    // choices with equal forms give separate orders.
    for (std::size_t i = 0; i < out_.filled.size(); ++i) {
      if (used_[i]) continue;
      std::size_t next = at;
      if (!Continue(choices_[i], next)) continue;
      used_[i] = true;
      path_.push_back(out_.filled[i]);
      Note(next);
      Descend(next);
      path_.pop_back();
      used_[i] = false;
    }
  }

  AnswerSearch& out_;
  bool ascii_ = true;
  std::vector<bool> boundary_;
  // Scratch kept from problem to problem: its buffer is allocated once.
  static thread_local std::string forms_;
  std::string_view start_;
  std::string_view end_;
  std::array<std::string_view, ChoiceCount> choices_{};
  std::array<bool, ChoiceCount> used_{};
  static thread_local ChoiceOrder path_;
};

thread_local std::string OrderSearch::forms_;
thread_local ChoiceOrder OrderSearch::path_;

}  // namespace

std::string CompareForm(std::string_view text) {
  std::string form;
  AppendCompareForm(form, text);
  return form;
}

AnswerSearch FindAnswerOrders(const Problem& problem) {
  AnswerSearch search;
  search.filled.reserve(ChoiceCount);
  for (std::int32_t slot = 0; slot < ChoiceCount; ++slot)
    if (!problem.choices[static_cast<std::size_t>(slot)].empty()) search.filled.push_back(slot);
  search.target = CompareForm(problem.english);
  OrderSearch(problem, search).Run();
  return search;
}

ChoiceOrder SwappableChoices(const AnswerSearch& search) {
  ChoiceOrder swappable;
  if (search.orders.size() < 2) return swappable;
  const ChoiceOrder& first = search.orders.front();
  // A slot is listed when any order puts another slot at its position: orders {0,1,2} and {1,0,2}
  // give {0,1}.
  for (std::size_t position = 0; position < first.size(); ++position) {
    for (const ChoiceOrder& other : search.orders) {
      if (other[position] != first[position]) {
        swappable.push_back(first[position]);
        break;
      }
    }
  }
  std::sort(swappable.begin(), swappable.end());
  return swappable;
}
