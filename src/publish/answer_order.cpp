#include "publish/answer_order.h"

#include <algorithm>

#include "platform/cp932.h"

namespace {

bool IsPunctuation(char c) {
  return c == '.' || c == ',' || c == '?' || c == '!' || c == ';' || c == ':';
}

// Length of the blank at `at` (1 or 2 bytes), or 0 when none starts there.
std::size_t BlankAt(std::string_view text, std::size_t at) {
  if (text[at] == ' ') return 1;
  if (static_cast<unsigned char>(text[at]) == 0x81 && at + 1 < text.size() &&
      static_cast<unsigned char>(text[at + 1]) == 0x40)
    return 2;
  return 0;
}

// Bytes of the character at `at`: a lead byte takes the byte after it.
std::size_t CharAt(std::string_view text, std::size_t at) {
  return cp932::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

class OrderSearch {
 public:
  OrderSearch(const Problem& problem, AnswerSearch& out) : problem_(problem), out_(out) {
    const std::string& t = out_.target;
    boundary_.assign(t.size() + 1, false);
    for (std::size_t at = 0; at < t.size(); at += CharAt(t, at)) boundary_[at] = true;
    boundary_[t.size()] = true;
    for (std::int32_t slot : out_.filled)
      forms_.push_back(CompareForm(problem_.choices[static_cast<std::size_t>(slot)]));
    used_.assign(out_.filled.size(), false);
  }

  void Run() {
    const std::string start = CompareForm(problem_.sentenceStart);
    end_ = CompareForm(problem_.sentenceEnd);
    std::size_t at = 0;
    if (!Continue(start, at)) return;
    out_.startMatched = true;
    Note(at);
    Descend(at);
  }

 private:
  // Whether `form` continues the target at `at`, with the blank between
  // pieces that the compare form would keep; moves `at` past it.
  bool Continue(const std::string& form, std::size_t& at) const {
    if (form.empty()) return true;
    const std::string& t = out_.target;
    std::size_t next = at;
    if (at > 0 && !IsPunctuation(form.front())) {
      if (next >= t.size() || t[next] != ' ') return false;
      ++next;
    }
    if (t.size() - next < form.size() || t.compare(next, form.size(), form) != 0) return false;
    if (!boundary_[next + form.size()]) return false;
    at = next + form.size();
    return true;
  }

  void Note(std::size_t at) {
    if (at > out_.rebuiltBytes ||
        (at == out_.rebuiltBytes && path_.size() > out_.rebuiltChoices.size())) {
      out_.rebuiltBytes = at;
      out_.rebuiltChoices = path_;
    }
  }

  void Descend(std::size_t at) {
    if (path_.size() == out_.filled.size()) {
      std::size_t last = at;
      if (Continue(end_, last) && last == out_.target.size()) out_.orders.push_back(path_);
      return;
    }
    for (std::size_t i = 0; i < out_.filled.size(); ++i) {
      if (used_[i]) continue;
      std::size_t next = at;
      if (!Continue(forms_[i], next)) continue;
      used_[i] = true;
      path_.push_back(out_.filled[i]);
      Note(next);
      Descend(next);
      path_.pop_back();
      used_[i] = false;
    }
  }

  const Problem& problem_;
  AnswerSearch& out_;
  std::vector<bool> boundary_;
  std::vector<std::string> forms_;
  std::vector<bool> used_;
  std::string end_;
  ChoiceOrder path_;
};

}  // namespace

std::string CompareForm(std::string_view text) {
  std::string form;
  form.reserve(text.size());
  bool pendingBlank = false;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t blank = BlankAt(text, at)) {
      pendingBlank = true;
      at += blank;
      continue;
    }
    const std::size_t length = CharAt(text, at);
    if (pendingBlank && !form.empty() && !(length == 1 && IsPunctuation(text[at]))) form += ' ';
    pendingBlank = false;
    form.append(text.substr(at, length));
    at += length;
  }
  return form;
}

AnswerSearch FindAnswerOrders(const Problem& problem) {
  AnswerSearch search;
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
