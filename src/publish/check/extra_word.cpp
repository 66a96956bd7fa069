#include "publish/check/extra_word.h"

#include <QRegularExpression>
#include <bit>
#include <cstring>

#include "platform/cp932.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Whether `words` (six bytes) lies anywhere in `text`. Japanese sentences
// hold the first character, 語, often (英語), so a search on it alone stops
// again and again: sixteen places at a time are taken whose first and last
// bytes both match, and only those are compared whole.
bool Holds(std::string_view text, std::string_view words) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const std::size_t lastAt = words.size() - 1;
  const __m128i first = _mm_set1_epi8(words.front());
  const __m128i last = _mm_set1_epi8(words.back());
  for (; at + 16 + lastAt <= text.size(); at += 16) {
    const char* const block = text.data() + at;
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + lastAt));
    auto both = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
    for (; both != 0; both &= both - 1)
      if (std::memcmp(block + std::countr_zero(both) + 1, words.data() + 1, lastAt - 1) == 0)
        return true;
  }
#endif
  return text.substr(at).find(words) != std::string_view::npos;
}

}  // namespace

std::int32_t LeaveOutCount(std::string_view japanese) {
  // Almost no sentence holds 語不要: its bytes are looked for first, and
  // only a sentence that has them is decoded and read.
  static const AnsiString kWords = cp932::FromUnicode(u"語不要");
  if (!Holds(japanese, kWords)) return 0;
  static const QRegularExpression kInstruction(
      QStringLiteral("[(（][ 　]*([12１２一二])[ 　]*語不要[ 　]*[)）]"));
  const QRegularExpressionMatch match = kInstruction.match(cp932::Decode(japanese));
  if (!match.hasMatch()) return 0;
  const QChar n = match.capturedView(1).front();
  return n == u'1' || n == u'１' || n == u'一' ? 1 : 2;
}
