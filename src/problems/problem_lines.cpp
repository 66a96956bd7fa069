#include "problems/problem_lines.h"

#include <algorithm>

#include "platform/exceptions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr bool IsLineBreak(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Upper bound for the line count of most files (LF and CR LF ends), so the
// line table is sized once.
std::size_t CountLineFeeds(const char* text, std::size_t size) {
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Each byte lane counts its hits (a hit is -1) for up to 255 blocks, then
  // the lanes are summed.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= size) {
    __m128i lanes = zero;
    for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, lf));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < size; ++i) count += text[i] == '\n' ? 1U : 0U;
  return count;
}

// Cuts the text into lines and hands each on as a view into the text.
template <typename Lines>
class LineCutter {
 public:
  LineCutter(Lines& lines, const char* text, std::size_t size, std::size_t room)
      : lines_(lines), text_(text), size_(size), room_(room) {}

  void Run() {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size_; i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i));
      const __m128i hits =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                       _mm_cmpeq_epi8(block, zero));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      while (mask != 0) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        mask &= mask - 1;
        if (!Break(i + bit)) return;
      }
    }
#endif
    for (; i < size_; ++i)
      if (IsLineBreak(text_[i]) && !Break(i)) return;
    if (start_ < size_) Add(start_, size_);
  }

 private:
  // Handles the break byte at pos; false once the text has ended.
  bool Break(std::size_t pos) {
    if (pos < start_) return true;  // the LF of a CR LF, already stepped over
    const char c = text_[pos];
    if (c == '\0') {
      if (pos > start_) Add(start_, pos);
      return false;
    }
    Add(start_, pos);
    start_ = pos + 1;
    if (c == '\r' && start_ < size_ && text_[start_] == '\n') ++start_;
    return true;
  }

  // Past the most lines a list may hold its count would wrap.
  void Add(std::size_t from, std::size_t to) {
    if (room_ == 0) throw EOutOfMemory();
    --room_;
    lines_.Add({text_ + from, to - from});
  }

  Lines& lines_;
  const char* text_;
  std::size_t size_;
  std::size_t room_;
  std::size_t start_ = 0;
};

template <typename Lines>
void Cut(std::string_view text, Lines& lines, std::size_t maxLines) {
  const bool endsWithLineFeed = !text.empty() && text.back() == '\n';
  lines.Reserve(
      std::min(maxLines, CountLineFeeds(text.data(), text.size()) + (endsWithLineFeed ? 0 : 1)));
  LineCutter<Lines>(lines, text.data(), text.size(), maxLines).Run();
}

}  // namespace

void CutProblemLines(std::string_view text, TStringList::TextLines& lines, std::size_t maxLines) {
  Cut(text, lines, maxLines);
}

void CutProblemLines(std::string_view text, ProblemLineSink& lines, std::size_t maxLines) {
  Cut(text, lines, maxLines);
}
