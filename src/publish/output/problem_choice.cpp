/*
 * Turns a teacher's --problems text into an ascending list of problem numbers, each number once,
 * and answers membership by binary search over that list. The text is normalized so that
 * full-width input reads as ASCII. It is then split at commas into items, each a number or a
 * low-high range. Every chosen number is marked in a vector indexed by problem number, and the
 * marks are read out in order. Any fault clears the list and sets an error that names the bad
 * value.
 */
#include "publish/output/problem_choice.h"

#include <QStringList>
#include <algorithm>

bool ProblemChoice::Has(std::int32_t number) const {
  // Binary search relies on `numbers` being ascending, which ReadProblemChoice guarantees by
  // reading its marks upward.
  return All() || std::binary_search(numbers.begin(), numbers.end(), number);
}

namespace {

// A number of at most nine digits; none for anything else, so that a
// long run of digits is junk rather than an overflow.
std::optional<std::int32_t> Number(const QString& text) {
  // Nine digits give at most 999999999, which fits in int32, so toInt cannot overflow.
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  return text.toInt();
}

}  // namespace

ParsedProblemChoice ReadProblemChoice(const QString& text, std::int32_t count) {
  ParsedProblemChoice parsed;
  const auto fail = [&](const QString& message) {
    parsed.error = message;
    // Cleared so that no half-read list survives next to the error; an empty list on its own would
    // mean every problem.
    parsed.choice.numbers.clear();
    return parsed;
  };
  const QString junk = QStringLiteral(
                           "--problems takes problem numbers and ranges separated by commas, "
                           "as 1-10,15, not %1")
                           .arg(text);
  // "１－１０、１５" as typed with a Japanese input method reads as 1-10,15.
  QString plain = text.normalized(QString::NormalizationForm_KC);
  // NFKC maps full-width digits, commas and hyphen-minus to ASCII, but it leaves the ideographic
  // comma, the wave dash and the minus sign as they are, so these are replaced by hand.
  plain.replace(QChar(u'、'), QLatin1Char(',')).replace(QChar(u'〜'), QLatin1Char('-'));
  plain.replace(QChar(u'−'), QLatin1Char('-'));
  if (plain.trimmed().isEmpty()) return fail(junk);
  std::vector<bool> chosen;
  for (const QString& item : plain.split(QLatin1Char(','))) {
    // An item with no hyphen has one part, so first and last are the same number. "3-" leaves an
    // empty end, which Number refuses.
    const QStringList ends = item.split(QLatin1Char('-'));
    if (ends.size() > 2) return fail(junk);
    const std::optional<std::int32_t> first = Number(ends.constFirst().trimmed());
    const std::optional<std::int32_t> last = Number(ends.constLast().trimmed());
    if (!first || !last) return fail(junk);
    // Checking both ends against 1..count is enough, because a range that is not backwards lies
    // wholly between them.
    for (const std::int32_t n : {*first, *last}) {
      if (n == 0)
        return fail(
            QStringLiteral("--problems: there is no problem 0; the set's problems are "
                           "numbered from 1"));
      if (n > count)
        return fail(QStringLiteral("--problems: there is no problem %1; the set has %2 "
                                   "problem%3")
                        .arg(n)
                        .arg(count)
                        .arg(count == 1 ? "" : "s"));
    }
    if (*first > *last)
      return fail(QStringLiteral("--problems: the range %1-%2 runs backwards; write %2-%1")
                      .arg(*first)
                      .arg(*last));
    // Sized to count+1 so that index n stands for problem n. Resizing to the same size keeps
    // earlier marks, so overlapping items such as 1-5,3 mark 3 twice but list it once.
    chosen.resize(static_cast<std::size_t>(count) + 1);
    for (std::int32_t n = *first; n <= *last; ++n) chosen[static_cast<std::size_t>(n)] = true;
  }
  for (std::size_t n = 1; n < chosen.size(); ++n)
    if (chosen[n]) parsed.choice.numbers.push_back(static_cast<std::int32_t>(n));
  return parsed;
}
