#include "choices/choice_builder.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "choices/phrase_list.h"
#include "choices/split_delimiter.h"

namespace {

// Cuts the piece in front of the mark at `position` off `rest`, the mark
// with it, and returns the piece.
AnsiString CutPiece(std::string_view& rest, std::ptrdiff_t position) {
  AnsiString piece(rest.substr(0, static_cast<std::size_t>(position - 1)));
  rest.remove_prefix(static_cast<std::size_t>(position));
  return piece;
}

}  // namespace

SplitResult SplitMarking(std::string_view marking, RandomSource& random) {
  SplitResult result;
  PhraseList phrases;

  // The scan. Each hit brings `position` back to 1 in what is left, and the
  // step at the end of the round moves it on to 2.
  std::string_view rest = marking;
  std::int32_t n = 0;
  std::ptrdiff_t position = 0;
  while (position <= static_cast<std::ptrdiff_t>(rest.size())) {
    if (IsMarkAt(rest, position, SentenceEndMark)) {
      AnsiString piece = CutPiece(rest, position);
      position -= static_cast<std::ptrdiff_t>(piece.size());
      result.sentenceEnds.push_back(std::move(piece));
    }
    if (IsMarkAt(rest, position, PhraseMark)) {
      AnsiString piece = CutPiece(rest, position);
      position -= static_cast<std::ptrdiff_t>(piece.size());
      phrases.Append(std::move(piece));
      ++n;
    }
    ++position;
  }

  result.sentenceStart = phrases.Read(0);
  phrases.Delete(0);

  // The shuffle draws modulo n, the count with the sentence start, so a
  // draw of n - 1 reads one past the end: it appends an empty phrase and
  // deletes it again, leaving the list as it was.
  for (std::int32_t step = 2; step <= n - 1; ++step) {
    const std::int32_t r = random.Draw() % n;
    phrases.Append(phrases.Read(r));
    phrases.Delete(r);
  }

  for (std::int32_t k = 0; k < ChoiceCount; ++k) {
    AnsiString choice = phrases.Read(k);
    if (!choice.empty()) choice.erase(0, 1);
    result.choices[static_cast<std::size_t>(k)] = std::move(choice);
  }
  return result;
}

void EditSplitText(FormView& view) {
  view.SetEditVisible(Box::Split, true);
  view.SetEditText(Box::Split, view.EditText(SlotBox(SlotEnglish)));
  view.FocusEdit(Box::Split);
}

void SplitIntoChoices(FormView& view, RandomSource& random) {
  const SplitResult result = SplitMarking(view.EditText(Box::Split), random);
  for (const AnsiString& sentenceEnd : result.sentenceEnds)
    view.SetEditText(SlotBox(SlotSentenceEnd), sentenceEnd);
  view.SetEditText(SlotBox(SlotSentenceStart), result.sentenceStart);
  for (std::int32_t k = 0; k < ChoiceCount; ++k)
    view.SetEditText(SlotBox(SlotChoice1 + k), result.choices[static_cast<std::size_t>(k)]);
}
