// Splits arbitrary markings with draws taken from the input and checks the
// result against the splitting rule written out step by step on a copy of
// the text, plus what must hold whatever the draws: seven choices, each a
// phrase without its first byte, and sentence start and ends cut from the
// marking.
//
// Input: byte 0 is the number d of draws, the next 4·d bytes are the draws
// (little endian, cut to 31 bits), the rest is the marking. Further draws
// start over at the first one, or are 0 when there is none.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The delimiter test at 1-based position p of t.
bool IsDelimiter(const std::string& t, std::int64_t p, char delimiter) {
  if (p < 1 || p > static_cast<std::int64_t>(t.size())) return false;
  if (t[static_cast<std::size_t>(p - 1)] != delimiter) return false;
  std::int64_t run = 0;
  for (std::int64_t q = p - 1; q >= 1 && IsLead(t[static_cast<std::size_t>(q - 1)]); --q) ++run;
  return run % 2 == 0;
}

// The phrase list: reading past the end gives an empty phrase, deleting
// there does nothing.
std::string Read(const std::vector<std::string>& list, std::int64_t i) {
  return i >= 0 && i < static_cast<std::int64_t>(list.size()) ? list[static_cast<std::size_t>(i)]
                                                              : std::string();
}
void Delete(std::vector<std::string>& list, std::int64_t i) {
  if (i >= 0 && i < static_cast<std::int64_t>(list.size())) list.erase(list.begin() + i);
}

struct Model {
  std::vector<std::string> sentenceEnds;
  std::vector<std::string> pieces;  // every "/" piece, in scan order
  std::string sentenceStart;
  std::vector<std::string> choices;
};

Model SplitByHand(std::string_view marking, RandomSource& random) {
  Model model;
  std::string t(marking);
  std::vector<std::string> phrases;
  std::int64_t n = 0;
  std::int64_t p = 0;
  while (p <= static_cast<std::int64_t>(t.size())) {
    if (IsDelimiter(t, p, '|')) {
      std::string piece = t.substr(0, static_cast<std::size_t>(p - 1));
      t.erase(0, static_cast<std::size_t>(p));
      p -= static_cast<std::int64_t>(piece.size());
      model.sentenceEnds.push_back(piece);
    }
    if (IsDelimiter(t, p, '/')) {
      std::string piece = t.substr(0, static_cast<std::size_t>(p - 1));
      t.erase(0, static_cast<std::size_t>(p));
      p -= static_cast<std::int64_t>(piece.size());
      phrases.push_back(piece);
      ++n;
    }
    ++p;
  }
  model.pieces = phrases;
  model.sentenceStart = Read(phrases, 0);
  Delete(phrases, 0);
  for (std::int64_t j = 2; j <= n - 1; ++j) {
    const std::int64_t r = random.Draw() % n;
    phrases.push_back(Read(phrases, r));
    Delete(phrases, r);
  }
  for (std::int64_t k = 0; k < 7; ++k) {
    std::string choice = Read(phrases, k);
    if (!choice.empty()) choice.erase(0, 1);
    model.choices.push_back(choice);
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
