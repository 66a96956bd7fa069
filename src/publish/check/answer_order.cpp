#include "publish/check/answer_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <tuple>

#include "platform/cp932.h"
#include "publish/set/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

bool IsPunctuation(char c) {
  return c == '.' || c == ',' || c == '?' || c == '!' || c == ';' || c == ':';
}

// The bytes that may follow a lead byte in code page 932. A lead byte
// before any other byte (a blank, say) is a character of its own, so that a
// choice ending in a stray lead byte still joins the next piece.
constexpr bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool PairAt(const char* at, const char* end) {
  return cp932::IsLeadByte(static_cast<unsigned char>(*at)) && at + 1 < end &&
         IsTrailByte(static_cast<unsigned char>(at[1]));
}

// Bytes of the character at `at`.
std::size_t CharAt(std::string_view text, std::size_t at) {
  return PairAt(text.data() + at, text.data() + text.size()) ? 2 : 1;
}

// Appends the compare form of `text` to `out`. The form is never longer
// than the text, since each blank it keeps stands for at least one byte.
void AppendCompareForm(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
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
    const bool pair = PairAt(at, end);
    if (pair && byte == 0x81 && static_cast<unsigned char>(at[1]) == 0x40) {
      pendingBlank = true;
      at += 2;
      continue;
    }
    if (pendingBlank && to != first && (pair || !IsPunctuation(*at))) *to++ = ' ';
    pendingBlank = false;
    *to++ = *at++;
    if (pair) *to++ = *at++;
  }
  out.resize(from + static_cast<std::size_t>(to - first));
}

// Whether the text is its own compare form: ASCII with single blanks
// between words and none at the ends or before punctuation.
// Each byte's part in that test: 0 plain, 1 blank, 2 punctuation (plain
// unless after a blank), 3 never (a byte of a double-byte character).
struct ByteKinds {
  std::array<std::uint8_t, 256> kind{};
  ByteKinds() {
    for (int b = 0x80; b < 256; ++b) kind[static_cast<std::size_t>(b)] = 3;
    kind[' '] = 1;
    for (const char c : {'.', ',', '?', '!', ';', ':'}) kind[static_cast<unsigned char>(c)] = 2;
  }
};
const ByteKinds kByteKinds;

bool IsCompareForm(std::string_view text) {
  if (text.empty()) return true;
  if (text.front() == ' ' || text.back() == ' ') return false;
  // After a blank only a plain byte may come; a never byte fails anywhere.
  // Without branches: word lengths vary too much to predict.
  unsigned bad = 0;
  unsigned after = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: the high bits, and the blanks or punctuation
  // right after a blank.
  // The constants named one by one: a loop over the marks is not unrolled,
  // and builds each of them again for every block.
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i period = _mm_set1_epi8('.');
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i question = _mm_set1_epi8('?');
  const __m128i exclamation = _mm_set1_epi8('!');
  const __m128i semicolon = _mm_set1_epi8(';');
  const __m128i colon = _mm_set1_epi8(':');
  while (text.size() >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
    const __m128i blanks = _mm_cmpeq_epi8(block, blank);
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(blanks, _mm_cmpeq_epi8(block, period)),
                     _mm_or_si128(_mm_cmpeq_epi8(block, comma), _mm_cmpeq_epi8(block, question))),
        _mm_or_si128(_mm_cmpeq_epi8(block, exclamation),
                     _mm_or_si128(_mm_cmpeq_epi8(block, semicolon), _mm_cmpeq_epi8(block, colon))));
    const auto blankBits = static_cast<unsigned>(_mm_movemask_epi8(blanks));
    const auto stopBits = static_cast<unsigned>(_mm_movemask_epi8(stops));
    const auto highBits = static_cast<unsigned>(_mm_movemask_epi8(block));
    if ((highBits | (((blankBits << 1) | after) & stopBits)) != 0) return false;
    after = blankBits >> 15;
    text.remove_prefix(16);
  }
#endif
  for (const char c : text) {
    const unsigned kind = kByteKinds.kind[static_cast<unsigned char>(c)];
    bad |= ((kind >> 1) & kind) | (after & static_cast<unsigned>(kind != 0));
    after = static_cast<unsigned>(kind == 1);
  }
  return bad == 0;
}

// Whether the English sentence, the choices, the sentence end and the
// sentence start are each their own compare form, in one scan where they lie
// in the file's bytes one line after another (as they do when read): the
// line breaks between them are plain bytes, so only the ends of each field
// need a look of their own. Fields apart from one another get no answer
// here (false), and each is then tested alone.
bool FieldsInCompareForm(const Problem& problem) {
  // Every element given: an array left to be zeroed first costs a string
  // store, more than the fields it holds.
  const std::array<std::string_view, ChoiceCount + 3> fields = {
      problem.english(),     problem.choice(0),      problem.choice(1), problem.choice(2),
      problem.choice(3),     problem.choice(4),      problem.choice(5), problem.choice(6),
      problem.sentenceEnd(), problem.sentenceStart()};
  const char* const first = fields.front().data();
  const char* end = first + fields.front().size();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::string_view field = fields[k];
    if (!field.empty() && (field.front() == ' ' || field.back() == ' ')) return false;
    if (k == 0) continue;
    const std::uintptr_t gap =
        reinterpret_cast<std::uintptr_t>(field.data()) - reinterpret_cast<std::uintptr_t>(end);
    if (gap < 1 || gap > 2 || !IsLineBreak(end[0]) || !IsLineBreak(end[gap - 1])) return false;
    end = field.data() + field.size();
  }
  return IsCompareForm(std::string_view(first, static_cast<std::size_t>(end - first)));
}

// Whether the `size` bytes at `a` and `b` are equal. Pieces are a few words
// long: compared here eight bytes at a time, they cost less than a call.
// The last eight bytes are compared in one load that may overlap the one
// before, rather than one by one: lengths vary too much to predict a loop.
bool SameBytes(const char* a, const char* b, std::size_t size) {
  if (size >= 8) {
    std::uint64_t differ = 0;
    for (std::size_t at = 0; at + 8 < size; at += 8)
      differ |= byte_words::Load(a + at) ^ byte_words::Load(b + at);
    return (differ | (byte_words::Load(a + size - 8) ^ byte_words::Load(b + size - 8))) == 0;
  }
  if (size >= 4) {
    std::uint32_t first[2];
    std::uint32_t last[2];
    std::memcpy(&first[0], a, 4);
    std::memcpy(&first[1], b, 4);
    std::memcpy(&last[0], a + size - 4, 4);
    std::memcpy(&last[1], b + size - 4, 4);
    return first[0] == first[1] && last[0] == last[1];
  }
  for (; size > 0; ++a, ++b, --size)
    if (*a != *b) return false;
  return true;
}

using PieceSet = unsigned;  // bit i: filled[i] is placed

// A number for each place in the sentence and set of pieces placed. Almost
// always one place goes with a set; the few others wait in a short list.
class StateTable {
 public:
  void Reset() {
    more_.clear();
    if (++stamp_ == 0) {
      first_.fill({});
      stamp_ = 1;
    }
  }

  const std::uint64_t* Find(std::size_t at, PieceSet set) const {
    const Entry& entry = first_[set];
    if (entry.stamp != stamp_) return nullptr;
    if (entry.at == at) return &entry.value;
    for (const auto& [otherSet, otherAt, value] : more_)
      if (otherSet == set && otherAt == at) return &value;
    return nullptr;
  }

  void Store(std::size_t at, PieceSet set, std::uint64_t value) {
    Entry& entry = first_[set];
    if (entry.stamp != stamp_) {
      entry = {at, value, stamp_};
      return;
    }
    more_.emplace_back(set, at, value);
  }

 private:
  struct Entry {
    std::size_t at = 0;
    std::uint64_t value = 0;
    std::uint32_t stamp = 0;
  };
  std::array<Entry, std::size_t{1} << ChoiceCount> first_{};
  std::vector<std::tuple<PieceSet, std::size_t, std::uint64_t>> more_;
  std::uint32_t stamp_ = 0;
};

class OrderSearch {
 public:
  // `inCompareForm`: every text of the problem is known to be its own
  // compare form, and so ASCII.
  OrderSearch(const Problem& problem, AnswerSearch& out, std::size_t listLimit, bool inCompareForm)
      : out_(out), limit_(listLimit), target_(out.target) {
    // Every position of an ASCII sentence is a character boundary; others
    // get a table.
    const std::string_view t = out_.target;
    ascii_ = inCompareForm || std::all_of(t.begin(), t.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x80;
             });
    if (!ascii_) {
      boundary_.assign(t.size() + 1, false);
      for (std::size_t at = 0; at < t.size(); at += CharAt(t, at)) boundary_[at] = true;
      boundary_[t.size()] = true;
    }
    // Texts already in compare form (the usual case) are used in place.
    if (inCompareForm) {
      start_ = problem.sentenceStart();
      end_ = problem.sentenceEnd();
      for (std::size_t i = 0; i < out_.filled.size(); ++i)
        choices_[i] = problem.choice(static_cast<std::size_t>(out_.filled[i]));
    } else {
      FormTexts(problem);
    }
    Prepare();
  }

  void Run() {
    std::size_t at = 0;
    if (!Continue(start_, at)) return;
    out_.startMatched = true;
    counts_.Reset();
    noting_ = true;
    bestAt_ = at;
    bestPath_.clear();
    out_.orderCount = Count(at, 0, restBytes_, restBlanks_, 0);
    noting_ = false;
    if (out_.orderCount == 0) {
      // Only a failure needs to know how far the pieces got. The count saw
      // every reachable state unless a length cut some off.
      if (cut_) {
        bestAt_ = at;
        bestPath_.clear();
        counts_.Reset();
        Explore(at, 0, restBytes_, restBlanks_);
      }
      out_.rebuiltBytes = static_cast<std::uint32_t>(bestAt_);
      out_.rebuiltChoices = bestPath_;
      return;
    }
    // The count met the first right order on its way.
    if (out_.orderCount == 1 || limit_ == 1) {
      out_.orders.emplace_back(first_);
    } else {
      out_.orders.reserve(std::min<std::uint64_t>(limit_, out_.orderCount));
      List(at, 0);
    }
    if (out_.orderCount > 1) FindSwappable(at);
  }

 private:
  // The pieces where some text is not its own compare form: those that are
  // are used in place, the others go into one buffer, sized once so the
  // views stay valid.
  void FormTexts(const Problem& problem) {
    const std::array<std::string_view, ChoiceCount + 2> texts = [&] {
      std::array<std::string_view, ChoiceCount + 2> all{problem.sentenceStart(),
                                                        problem.sentenceEnd()};
      for (std::size_t i = 0; i < out_.filled.size(); ++i)
        all[i + 2] = problem.choice(static_cast<std::size_t>(out_.filled[i]));
      return all;
    }();
    std::array<bool, ChoiceCount + 2> ready{};
    std::size_t total = 0;
    for (std::size_t i = 0; i < out_.filled.size() + 2; ++i) {
      ready[i] = IsCompareForm(texts[i]);
      if (!ready[i]) total += texts[i].size();
    }
    forms_.clear();
    forms_.reserve(total);
    std::size_t next = 0;
    auto form = [&](std::string_view text) {
      if (ready[next++]) return text;
      const std::size_t from = forms_.size();
      AppendCompareForm(forms_, text);
      return std::string_view(forms_).substr(from);
    };
    start_ = form(problem.sentenceStart());
    end_ = form(problem.sentenceEnd());
    for (std::size_t i = 0; i < out_.filled.size(); ++i)
      choices_[i] = form(problem.choice(static_cast<std::size_t>(out_.filled[i])));
  }

  // What the search keeps of the pieces: their lengths and which are alike.
  void Prepare() {
    pieces_ = out_.filled.size();
    all_ = (PieceSet{1} << pieces_) - 1;
    for (std::size_t i = 0; i < pieces_; ++i) {
      restBytes_ += choices_[i].size();
      if (!choices_[i].empty()) ++restBlanks_;
      empty_[i] = choices_[i].empty();
      fronts_[i] = empty_[i] ? '\0' : choices_[i].front();
      punctuated_[i] = IsPunctuation(fronts_[i]);
      same_[i] = PieceSet{1} << i;
      earlierSame_[i] = 0;
      for (std::size_t j = 0; j < i; ++j)
        if (choices_[j] == choices_[i]) {
          same_[i] |= PieceSet{1} << j;
          same_[j] |= PieceSet{1} << i;
          earlierSame_[i] |= PieceSet{1} << j;
        }
    }
    for (std::size_t i = pieces_; i < ChoiceCount; ++i) {
      empty_[i] = false;
      fronts_[i] = '\0';
      punctuated_[i] = false;
      earlierSame_[i] = 0;
    }
    restBytes_ += end_.size();
    if (!end_.empty()) ++restBlanks_;
    path_.clear();
  }

  // Whether `form` continues the target at `at`, with the blank between
  // pieces that the compare form would keep; moves `at` past it.
  bool Continue(std::string_view form, std::size_t& at) const {
    if (form.empty()) return true;
    const std::string_view t = target_;
    std::size_t next = at;
    if (at > 0 && !IsPunctuation(form.front())) {
      if (next >= t.size() || t[next] != ' ') return false;
      ++next;
    }
    // Most pieces tried fail on their first byte.
    if (t.size() - next < form.size() || t[next] != form.front() ||
        !SameBytes(t.data() + next, form.data(), form.size()))
      return false;
    if (!ascii_ && !boundary_[next + form.size()]) return false;
    at = next + form.size();
    return true;
  }

  // The right orders that go on from `at` with the pieces of `placed` used,
  // with piece `forbidden_` never at depth `forbiddenDepth_`. `restBytes`
  // and `restBlanks` are what the unused pieces and the end take at least
  // and at most in blanks: a rest of the sentence outside that fits none.
  // While noting, each piece that continues the sentence is noted, as a
  // search of every state would (a state is searched once either way).
  std::uint64_t Count(std::size_t at, PieceSet placed, std::size_t restBytes,
                      std::size_t restBlanks, std::size_t depth) {
    const std::size_t rest = target_.size() - at;
    if (rest < restBytes || rest > restBytes + restBlanks) {
      cut_ = true;
      return 0;
    }
    if (placed == all_) {
      std::size_t last = at;
      if (!Continue(end_, last) || last != target_.size()) return 0;
      if (noting_ && !found_) {
        found_ = true;
        first_ = path_;
      }
      return 1;
    }
    if (const std::uint64_t* known = counts_.Find(at, placed)) return *known;
    // Most pieces tried fail on the byte they must begin with here, after
    // the blank that joins them unless they begin with punctuation: the
    // pieces that pass are found first, with no branch for each (which
    // piece passes varies too much to predict), and only they are tried.
    const std::string_view t = target_;
    const bool joins = at > 0;
    const bool blankHere = at < t.size() && t[at] == ' ';
    const char here = at < t.size() ? t[at] : '\0';
    const char after = at + 1 < t.size() ? t[at + 1] : '\0';
    // Every slot is looked at, the ones past the pieces masked off after:
    // a loop of fixed length is unrolled.
    PieceSet tried = 0;
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
      const bool blankFirst = joins & !punctuated_[i];
      const bool begins = empty_[i] | (blankFirst & blankHere & (after == fronts_[i])) |
                          (!blankFirst & (here == fronts_[i]));
      tried |= static_cast<PieceSet>(begins & FirstUnused(i, placed)) << i;
    }
    tried &= all_ & ~placed;
    if (depth == forbiddenDepth_ && forbidden_ != kNone) tried &= ~(PieceSet{1} << forbidden_);
    std::uint64_t total = 0;
    for (; tried != 0; tried &= tried - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(tried));
      const PieceSet bit = PieceSet{1} << i;
      std::size_t next = at;
      if (!Continue(choices_[i], next)) continue;
      if (noting_) {
        path_.push_back(out_.filled[i]);
        Note(next);
      }
      total += Unused(i, placed) * Count(next, placed | bit, restBytes - choices_[i].size(),
                                         restBlanks - (choices_[i].empty() ? 0 : 1), depth + 1);
      if (noting_) path_.pop_back();
    }
    counts_.Store(at, placed, total);
    return total;
  }

  // Pieces of one text are interchangeable: only the first unused one of
  // them is tried, and what follows counts once for each unused one.
  bool FirstUnused(std::size_t i, PieceSet placed) const {
    return (earlierSame_[i] & ~placed) == 0;
  }
  std::uint64_t Unused(std::size_t i, PieceSet placed) const {
    const PieceSet unused = same_[i] & ~placed;
    return unused == (PieceSet{1} << i) ? 1 : static_cast<std::uint64_t>(std::popcount(unused));
  }

  std::uint64_t CountFrom(std::size_t at, PieceSet placed, std::size_t i) {
    std::size_t restBytes = end_.size();
    std::size_t restBlanks = end_.empty() ? 0 : 1;
    for (std::size_t j = 0; j < pieces_; ++j) {
      if ((placed & (PieceSet{1} << j)) != 0 || j == i) continue;
      restBytes += choices_[j].size();
      if (!choices_[j].empty()) ++restBlanks;
    }
    return Count(at, placed | (PieceSet{1} << i), restBytes, restBlanks,
                 static_cast<std::size_t>(path_.size()) + 1);
  }

  // Lists the first right orders, in search order, from the counts.
  void List(std::size_t at, PieceSet placed) {
    if (placed == all_) {
      out_.orders.push_back(path_);
      return;
    }
    for (std::size_t i = 0; i < pieces_ && out_.orders.size() < limit_; ++i) {
      if ((placed & (PieceSet{1} << i)) != 0) continue;
      std::size_t next = at;
      if (!Continue(choices_[i], next) || CountFrom(next, placed, i) == 0) continue;
      path_.push_back(out_.filled[i]);
      List(next, placed | (PieceSet{1} << i));
      path_.pop_back();
    }
  }

  // A piece whose text another piece repeats trades places with it; any
  // other piece is swappable when some right order has it elsewhere than
  // the first right order does.
  void FindSwappable(std::size_t startAt) {
    const ChoiceOrder& first = out_.orders.front();
    for (std::size_t i = 0; i < pieces_; ++i) {
      bool repeated = false;
      for (std::size_t j = 0; j < pieces_ && !repeated; ++j)
        repeated = j != i && choices_[j] == choices_[i];
      if (!repeated) {
        forbidden_ = i;
        forbiddenDepth_ = static_cast<std::size_t>(
            std::find(first.begin(), first.end(), out_.filled[i]) - first.begin());
        counts_.Reset();
        repeated = Count(startAt, 0, restBytes_, restBlanks_, 0) > 0;
      }
      if (repeated) out_.swappable |= static_cast<std::uint8_t>(1U << i);
    }
    forbidden_ = kNone;
  }

  // The first longest start, and of those the one with the most pieces.
  void Note(std::size_t at) {
    if (at > bestAt_ || (at == bestAt_ && path_.size() > bestPath_.size())) {
      bestAt_ = at;
      // Slot by slot: a copy of the whole order just after a push would
      // wait for the push's bytes to be stored.
      bestPath_.assign(path_.begin(), path_.end());
    }
  }

  // Every sequence of pieces that continues the sentence, each place and
  // set of pieces once, for the longest rebuilt start; a state whose pieces
  // cannot reach past the longest found yet is left.
  void Explore(std::size_t at, PieceSet placed, std::size_t restBytes, std::size_t restBlanks) {
    if (placed == all_ || counts_.Find(at, placed) != nullptr) return;
    const std::size_t reach = std::min(out_.target.size(), at + restBytes + restBlanks);
    const std::size_t piecesLeft = pieces_ - path_.size();
    if (reach < bestAt_ || (reach == bestAt_ && path_.size() + piecesLeft <= bestPath_.size()))
      return;
    counts_.Store(at, placed, 0);
    for (std::size_t i = 0; i < pieces_; ++i) {
      const PieceSet bit = PieceSet{1} << i;
      if ((placed & bit) != 0 || !FirstUnused(i, placed)) continue;
      std::size_t next = at;
      if (!Continue(choices_[i], next)) continue;
      path_.push_back(out_.filled[i]);
      Note(next);
      Explore(next, placed | bit, restBytes - choices_[i].size(),
              restBlanks - (choices_[i].empty() ? 0 : 1));
      path_.pop_back();
    }
  }

  static constexpr std::size_t kNone = ChoiceCount;

  AnswerSearch& out_;
  std::size_t limit_;
  // out_.target, held here since every step of the search reads it.
  std::string_view target_;
  bool ascii_ = true;
  std::vector<bool> boundary_;
  std::string_view start_;
  std::string_view end_;
  // Set for the pieces there are, before any is read.
  std::array<std::string_view, ChoiceCount> choices_;
  // For each piece, the pieces of the same text (itself among them), and
  // those of them that come before it.
  std::array<PieceSet, ChoiceCount> same_;
  std::array<PieceSet, ChoiceCount> earlierSame_;
  // Each piece's first byte, and whether it is punctuation (no blank
  // before it).
  std::array<char, ChoiceCount> fronts_;
  std::array<bool, ChoiceCount> punctuated_;
  // A piece whose compare form is empty continues the sentence anywhere.
  std::array<bool, ChoiceCount> empty_;
  std::size_t pieces_ = 0;
  PieceSet all_ = 0;
  std::size_t restBytes_ = 0;
  std::size_t restBlanks_ = 0;
  std::size_t forbidden_ = kNone;
  std::size_t forbiddenDepth_ = kNone;
  bool noting_ = false;
  bool cut_ = false;
  bool found_ = false;
  std::size_t bestAt_ = 0;
  // Orders are held in place, so the search's own are plain members: the
  // step that places a piece reads them without a look-up of the thread's.
  ChoiceOrder path_;
  ChoiceOrder bestPath_;
  ChoiceOrder first_;
  // Scratch kept from problem to problem: allocated once.
  static thread_local std::string forms_;
  static thread_local StateTable counts_;
};

thread_local std::string OrderSearch::forms_;
thread_local StateTable OrderSearch::counts_;

}  // namespace

std::string CompareForm(std::string_view text) {
  std::string form;
  AppendCompareForm(form, text);
  return form;
}

bool SameCompareForm(std::string_view a, std::string_view b) {
  if (IsCompareForm(a) && IsCompareForm(b)) return a == b;
  return CompareForm(a) == CompareForm(b);
}

ChoiceOrder FilledSlots(const Problem& problem) {
  ChoiceOrder filled;
  for (std::int32_t slot = 0; slot < ChoiceCount; ++slot)
    if (!problem.choice(static_cast<std::size_t>(slot)).empty()) filled.push_back(slot);
  return filled;
}

AnswerSearch FindExactOrders(const Problem& problem, std::size_t listLimit) {
  AnswerSearch search;
  search.filled = FilledSlots(problem);
  const bool inCompareForm = FieldsInCompareForm(problem);
  if (inCompareForm || IsCompareForm(problem.english()))
    search.target.Refer(problem.english());
  else
    search.target.Own(CompareForm(problem.english()));
  OrderSearch(problem, search, listLimit, inCompareForm).Run();
  return search;
}

ChoiceOrder SwappableChoices(const AnswerSearch& search) {
  ChoiceOrder swappable;
  for (std::size_t i = 0; i < search.filled.size(); ++i)
    if ((search.swappable >> i & 1U) != 0) swappable.push_back(search.filled[i]);
  return swappable;
}
