#include "choices/phrase_list.h"

#include <utility>

AnsiString PhraseList::Read(std::int32_t index) const {
  return Holds(index) ? phrases_[static_cast<std::size_t>(index)] : AnsiString();
}

void PhraseList::Append(AnsiString phrase) { phrases_.push_back(std::move(phrase)); }

void PhraseList::Delete(std::int32_t index) {
  if (Holds(index)) phrases_.erase(phrases_.begin() + index);
}
