// Splits arbitrary markings with draws taken from the input and checks the
// result against the splitting rule written from its description (one pass
// that finds the marks, then the cuts and the shuffle), plus what must hold
// whatever the draws: seven choices, each a phrase without its first byte,
// and sentence start and ends cut from the marking.
//
// Input: byte 0 is the number d of draws, the next 4·d bytes are the draws
// (little endian, cut to 31 bits), the rest is the marking. Further draws
// start over at the first one, or are 0 when there is none.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "choices/choice_builder.h"
#include "choices/random_source.h"
#include "fuzz_check.h"

namespace {

class InputDraws : public RandomSource {
 public:
  explicit InputDraws(std::vector<std::int32_t> draws) : draws_(std::move(draws)) {}
  std::int32_t Draw() override {
    if (draws_.empty()) return 0;
    const std::int32_t draw = draws_[next_];
    next_ = (next_ + 1) % draws_.size();
    return draw;
  }

 private:
  std::vector<std::int32_t> draws_;
  std::size_t next_ = 0;
};

bool IsLead(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

enum class MarkKind { Phrase, SentenceEnd };

struct Mark {
  std::size_t at;
  MarkKind kind;
};

// The marks the rule recognises, found in one pass from left to right. A
// "/" or "|" stands as a character of its own when the lead bytes directly
// in front of it, counted since the last recognised mark, are even in
// number. The byte right after a "/" is never a mark; the byte right after
// a "|" can only be a "/".
std::vector<Mark> FindMarks(std::string_view text) {
  enum class Next { Any, PhraseOnly, Nothing };
  std::vector<Mark> marks;
  std::size_t leadsInFront = 0;
  Next next = Next::Any;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const Next allowed = std::exchange(next, Next::Any);
    const bool standsAlone = leadsInFront % 2 == 0;
    if (standsAlone && c == '|' && allowed == Next::Any) {
      marks.push_back({i, MarkKind::SentenceEnd});
      next = Next::PhraseOnly;
      leadsInFront = 0;
    } else if (standsAlone && c == '/' && allowed != Next::Nothing) {
      marks.push_back({i, MarkKind::Phrase});
      next = Next::Nothing;
      leadsInFront = 0;
    } else {
      leadsInFront = IsLead(c) ? leadsInFront + 1 : 0;
    }
  }
  return marks;
}

struct Model {
  std::vector<std::string> sentenceEnds;
  std::vector<std::string> pieces;  // every "/" piece, in text order
  std::string sentenceStart;
  std::vector<std::string> choices;
};

// The rule from its description: the marks cut the text into pieces, each
// running from just after the mark before it; text after the last mark is
// dropped. The first "/" piece is the sentence start, the others are
// shuffled by moving the draw-th of the pieces (counted with the start,
// modulo that count) to the back, n - 2 times, and the first seven lose
// their first byte.
Model SplitByHand(std::string_view marking, RandomSource& random) {
  Model model;
  std::size_t from = 0;
  for (const Mark& mark : FindMarks(marking)) {
    std::string piece(marking.substr(from, mark.at - from));
    from = mark.at + 1;
    (mark.kind == MarkKind::SentenceEnd ? model.sentenceEnds : model.pieces)
        .push_back(std::move(piece));
  }
  const std::int64_t n = static_cast<std::int64_t>(model.pieces.size());
  std::vector<std::string> rest;
  if (n > 0) {
    model.sentenceStart = model.pieces.front();
    rest.assign(model.pieces.begin() + 1, model.pieces.end());
  }
  for (std::int64_t step = 2; step < n; ++step) {
    // A draw of n - 1 names the place just past the last piece: nothing moves.
    const auto r = static_cast<std::size_t>(random.Draw() % n);
    if (r < rest.size())
      std::rotate(rest.begin() + static_cast<std::ptrdiff_t>(r),
                  rest.begin() + static_cast<std::ptrdiff_t>(r) + 1, rest.end());
  }
  for (std::size_t k = 0; k < 7; ++k) {
    const std::string piece = k < rest.size() ? rest[k] : std::string();
    model.choices.push_back(piece.empty() ? piece : piece.substr(1));
  }
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t wanted = data[0];
  std::size_t at = 1;
  std::vector<std::int32_t> draws;
  while (draws.size() < wanted && at + 4 <= size) {
    const std::uint32_t value = std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 |
                                std::uint32_t{data[at + 2]} << 16 |
                                std::uint32_t{data[at + 3]} << 24;
    draws.push_back(static_cast<std::int32_t>(value & 0x7FFFFFFFU));
    at += 4;
  }
  const std::string_view marking(reinterpret_cast<const char*>(data) + at, size - at);

  InputDraws random(draws);
  const SplitResult result = SplitMarking(marking, random);
  InputDraws sameDraws(draws);
  const Model model = SplitByHand(marking, sameDraws);

  FUZZ_CHECK(result.sentenceEnds == model.sentenceEnds);
  FUZZ_CHECK(result.sentenceStart == model.sentenceStart);
  FUZZ_CHECK(result.choices.size() == 7);
  FUZZ_CHECK(std::equal(result.choices.begin(), result.choices.end(), model.choices.begin(),
                        model.choices.end()));

  // Whatever the rule's details: the start and the ends are cut from the
  // marking, and each choice is empty or a phrase after the first without
  // its first byte.
  FUZZ_CHECK(marking.find(result.sentenceStart) != std::string_view::npos);
  for (const std::string& sentenceEnd : result.sentenceEnds)
    FUZZ_CHECK(marking.find(sentenceEnd) != std::string_view::npos);
  for (const std::string& choice : result.choices) {
    const bool fromPhrase =
        std::any_of(model.pieces.begin() + (model.pieces.empty() ? 0 : 1), model.pieces.end(),
                    [&](const std::string& phrase) {
                      return !phrase.empty() && std::string_view(phrase).substr(1) == choice;
                    });
    FUZZ_CHECK(choice.empty() || fromPhrase);
  }
  return 0;
}
