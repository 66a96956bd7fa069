#include "publish/check/set_check.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "platform/cp932.h"
#include "problems/problem_layout.h"
#include "publish/check/answer_giveaway.h"
#include "publish/check/shared_messages.h"
#include "publish/set/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Quoted texts are cut to this many characters, so that a file of odd
// bytes read as one huge sentence still gives a readable line.
constexpr qsizetype kQuoteLimit = 100;

QString Text(std::string_view bytes) {
  QString text = cp932::Decode(bytes.substr(0, 4 * kQuoteLimit));
  if (text.size() > kQuoteLimit || bytes.size() > 4 * kQuoteLimit)
    text = text.left(kQuoteLimit) + QStringLiteral("…");
  return text;
}

// The end of a text, where the rebuilt part stops.
QString TextTail(std::string_view bytes) {
  QString text = cp932::Decode(
      bytes.substr(bytes.size() > 4 * kQuoteLimit ? bytes.size() - 4 * kQuoteLimit : 0));
  if (text.size() > kQuoteLimit || bytes.size() > 4 * kQuoteLimit)
    text = QStringLiteral("…") + text.right(kQuoteLimit);
  return text;
}

QString ChoiceNumbers(const ChoiceOrder& order) {
  QStringList numbers;
  for (std::int32_t slot : order) numbers.append(QString::number(slot + 1));
  return numbers.join(QStringLiteral(", "));
}

// "2「m」、5「boy」": choices by number with their text.
QString ChoicesWithText(const Problem& problem, const ChoiceOrder& order) {
  QStringList parts;
  for (std::int32_t slot : order)
    parts.append(QCoreApplication::translate("SetCheck", "%1 \"%2\"")
                     .arg(slot + 1)
                     .arg(Text(problem.choice(static_cast<std::size_t>(slot)))));
  return parts.join(QCoreApplication::translate("SetCheck", ", "));
}

// The title in place of a slot number.
constexpr std::int32_t TitleSlot = -1;

// The editor's label of each slot, for saying where a byte lies.
QString SlotName(std::int32_t slot) {
  switch (slot) {
    case TitleSlot:
      return QCoreApplication::translate("SetCheck", "the title");
    case SlotJapanese:
      return QCoreApplication::translate("SetCheck", "the Japanese sentence");
    case SlotEnglish:
      return QCoreApplication::translate("SetCheck", "the English sentence");
    case SlotSentenceEnd:
      return QCoreApplication::translate("SetCheck", "the sentence end");
    case SlotSentenceStart:
      return QCoreApplication::translate("SetCheck", "the sentence start");
    default:
      return QCoreApplication::translate("SetCheck", "choice %1").arg(slot - SlotChoice1 + 1);
  }
}

QString LinesMessage(const ProblemSet& set) {
  const std::int32_t n = set.lineCount;
  if (n == 0)
    return QCoreApplication::translate(
        "SetCheck", "The file is empty (it needs a title line and 11 lines per problem)");
  if (n == 1) return QCoreApplication::translate("SetCheck", "Only the title line, no problems");
  if (set.problems.empty())
    return QCoreApplication::translate("SetCheck", "Only %1 lines; one problem needs %2 more")
        .arg(n)
        .arg(12 - n);
  return (set.strayLines == 1
              ? QCoreApplication::translate("SetCheck",
                                            "%1 lines are not 1 + 11 per problem: %3 line is left "
                                            "after problem %2 (one problem needs %4 more)")
              : QCoreApplication::translate("SetCheck",
                                            "%1 lines are not 1 + 11 per problem: %3 lines are "
                                            "left after problem %2 (one problem needs %4 more)"))
      .arg(n)
      .arg(set.problems.size())
      .arg(set.strayLines)
      .arg(set.missingLines);
}

// A NUL ends the text for the editor as for the companion, so the lines
// after it are gone rather than stray.
QString NulMessage(const ProblemSet& set) {
  return (set.problems.size() == 1
              ? QCoreApplication::translate("SetCheck",
                                            "A NUL byte on line %1 of the file ends its text (the "
                                            "editor reads no further either); %2 problem was read")
              : QCoreApplication::translate("SetCheck",
                                            "A NUL byte on line %1 of the file ends its text (the "
                                            "editor reads no further either); %2 problems were "
                                            "read"))
      .arg(set.nulLine)
      .arg(set.problems.size());
}

QString RebuildDetail(const Problem& problem, const AnswerSearch& answer, const QString& head);

// Why nothing rebuilds the sentence, and for a problem that rebuilds with
// one choice left out, how to make it the one-extra-word problem it seems
// to be.
QString RebuildMessage(const Problem& problem, const AnswerSearch& answer) {
  if (answer.leaveOut > 0 && answer.filled.size() <= static_cast<std::size_t>(answer.leaveOut))
    return QCoreApplication::translate(
               "SetCheck",
               "The Japanese sentence says \"（%1語不要）\" but there are only %2 choices")
        .arg(answer.leaveOut)
        .arg(answer.filled.size());
  const QString head =
      answer.leaveOut > 0
          ? QCoreApplication::translate(
                "SetCheck",
                "The Japanese sentence says \"（%1語不要）\" but no order of the choices without "
                "%1 of them rebuilds the English sentence: ")
                .arg(answer.leaveOut)
          : QCoreApplication::translate("SetCheck",
                                        "No order of the choices rebuilds the English sentence: ");
  QString message = RebuildDetail(problem, answer, head);
  if (!answer.fitsWithout.empty())
    message += QCoreApplication::translate(
                   "SetCheck",
                   ". Without choice %1 the English sentence is rebuilt; write \"（1語不要）\" in "
                   "the Japanese sentence to make it a problem with one extra word")
                   .arg(ChoicesWithText(problem, answer.fitsWithout));
  return message;
}

// What the longest rebuilt part says about why nothing rebuilds the sentence.
QString RebuildDetail(const Problem& problem, const AnswerSearch& answer, const QString& head) {
  const std::string_view target = answer.target;
  if (target.empty())
    return QCoreApplication::translate("SetCheck",
                                       "No English sentence, so no order is the answer");
  if (answer.filled.empty() && CompareForm(problem.sentenceStart()).empty() &&
      CompareForm(problem.sentenceEnd()).empty())
    return head +
           QCoreApplication::translate(
               "SetCheck", "the choices, the sentence start and the sentence end are all empty");
  if (!answer.startMatched)
    return head + QCoreApplication::translate("SetCheck",
                                              "the sentence start \"%1\" does not match the "
                                              "beginning of the English sentence \"%2\"")
                      .arg(Text(problem.sentenceStart()), Text(target));

  ChoiceOrder left;
  for (std::int32_t slot : answer.filled)
    if (std::find(answer.rebuiltChoices.begin(), answer.rebuiltChoices.end(), slot) ==
            answer.rebuiltChoices.end() &&
        std::find(answer.rebuiltWithout.begin(), answer.rebuiltWithout.end(), slot) ==
            answer.rebuiltWithout.end())
      left.push_back(slot);
  const QString end = Text(problem.sentenceEnd());
  const QString rebuilt = TextTail(target.substr(0, answer.rebuiltBytes));
  std::string_view rest = target.substr(answer.rebuiltBytes);
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);

  if (rest.empty()) {
    QString extra = left.empty() ? QString()
                                 : QCoreApplication::translate("SetCheck", "choice %1 is left over")
                                       .arg(ChoicesWithText(problem, left));
    if (!CompareForm(problem.sentenceEnd()).empty())
      extra +=
          (extra.isEmpty() ? QString() : QCoreApplication::translate("SetCheck", ". ")) +
          QCoreApplication::translate("SetCheck", "the sentence end \"%1\" is left over").arg(end);
    return head +
           QCoreApplication::translate("SetCheck", "the English sentence ends with \"%1\", but %2")
               .arg(rebuilt, extra);
  }
  // Each sentence whole, so that it reads as one text wherever it is put.
  const QString shownRest = Text(rest);
  if (left.empty())
    return head +
           (answer.rebuiltBytes == 0
                ? QCoreApplication::translate("SetCheck",
                                              "no sentence end matches \"%1\", the start of the "
                                              "English sentence (the sentence end is \"%2\")")
                      .arg(shownRest, end)
                : QCoreApplication::translate(
                      "SetCheck",
                      "it rebuilds up to \"%1\", and no sentence end matches the \"%2\" after it "
                      "(the sentence end is \"%3\")")
                      .arg(rebuilt, shownRest, end));
  const QString choices = ChoicesWithText(problem, left);
  return head +
         (answer.rebuiltBytes == 0
              ? QCoreApplication::translate("SetCheck",
                                            "no choice or sentence end matches \"%1\", the start "
                                            "of the English sentence (choices left: %2)")
                    .arg(shownRest, choices)
              : QCoreApplication::translate("SetCheck",
                                            "it rebuilds up to \"%1\", and no choice or sentence "
                                            "end matches the \"%2\" after it (choices left: %3)")
                    .arg(rebuilt, shownRest, choices));
}

// Whether the text holds anything but blanks (ASCII and full-width).
bool HasText(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == ' ') continue;
    if (static_cast<unsigned char>(text[at]) == 0x81 && at + 1 < text.size() &&
        static_cast<unsigned char>(text[at + 1]) == 0x40) {
      ++at;
      continue;
    }
    return true;
  }
  return false;
}

bool IsBlank(const Problem& problem) {
  const Problem::Fields fields = problem.fields();
  return std::all_of(fields.begin(), fields.end(),
                     [](std::string_view field) { return field.empty(); });
}

// The first byte of `line` that starts no code page 932 character, and how
// many there are, or none.
struct BadBytes {
  std::size_t first = 0;  // 0-based
  unsigned char value = 0;
  std::size_t count = 0;
};

// Which bytes start a character of code page 932 by themselves, and which
// byte pairs form one: read off the editor's decoder once.
struct ValidityTable {
  std::array<bool, 256> single{};
  // A bit for each pair: 8 KB that stay in the first-level cache, where a
  // byte each (64 KB) would not.
  std::array<std::uint64_t, 65536 / 64> pairBits{};

  bool Pair(unsigned lead, unsigned trail) const {
    const unsigned both = lead << 8 | trail;
    return (pairBits[both >> 6] >> (both & 63U) & 1U) != 0;
  }

  ValidityTable() {
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      single[static_cast<std::size_t>(b)] =
          !cp932::IsLeadByte(static_cast<unsigned char>(b)) &&
          cp932::DecodeChar(std::string_view(&byte, 1)) != cp932::InvalidMark;
      if (!cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
      for (int trail = 0; trail < 256; ++trail) {
        const char both[2] = {byte, static_cast<char>(trail)};
        const auto index = static_cast<std::size_t>(b << 8 | trail);
        if (cp932::CharLength(std::string_view(both, 2)) == 2)
          pairBits[index >> 6] |= std::uint64_t{1} << (index & 63U);
      }
    }
  }
};

// Where the run of ASCII bytes from `at` ends: sixteen bytes at a time,
// then eight, then one by one.
std::size_t AsciiEnd(std::string_view line, std::size_t at) {
  const std::size_t size = line.size();
#if defined(__SSE2__)
  for (; at + 16 <= size; at += 16) {
    const auto high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at))));
    if (high != 0) return at + static_cast<std::size_t>(std::countr_zero(high));
  }
#endif
  for (; at + 8 <= size; at += 8) {
    const std::uint64_t high = byte_words::Load(line.data() + at) & 0x8080808080808080ULL;
    if (high != 0) {
      if constexpr (byte_words::WordsInOrder)
        at += static_cast<std::size_t>(byte_words::FirstByte(high));
      break;
    }
  }
  while (at < size && static_cast<unsigned char>(line[at]) < 0x80) ++at;
  return at;
}

BadBytes FindBadBytes(std::string_view line) {
  static const ValidityTable table;
  BadBytes bad;
  const std::size_t size = line.size();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t at = 0;
  while (at < size) {
    at = AsciiEnd(line, at);
    // A run of other characters: in Japanese text, pair after pair. A lead
    // byte is valid only as the start of a pair.
    while (at < size && bytes[at] >= 0x80) {
      // Whole pairs, one look-up each (only a lead byte starts one), two
      // at a time while both are whole.
      while (at + 3 < size &&
             (table.Pair(bytes[at], bytes[at + 1]) & table.Pair(bytes[at + 2], bytes[at + 3])))
        at += 4;
      while (at + 1 < size && table.Pair(bytes[at], bytes[at + 1])) at += 2;
      if (at >= size || bytes[at] < 0x80) break;
      const unsigned byte = bytes[at];
      const bool lead = cp932::IsLeadByte(static_cast<unsigned char>(byte));
      const bool valid =
          lead ? at + 1 < size && table.Pair(byte, bytes[at + 1]) : table.single[byte];
      if (!valid) {
        if (bad.count++ == 0) {
          bad.first = at;
          bad.value = static_cast<unsigned char>(byte);
        }
        ++at;
        continue;
      }
      at += lead ? 2 : 1;
    }
  }
  return bad;
}

// Whether every field of a problem is whole code page 932 text, in one scan
// where the fields lie in the file's bytes one line after another (as they
// do when read): the line breaks between them are ASCII, and a field that
// ends in a lead byte fails on the break as it fails on its own end.
// Fields apart from one another are scanned one by one.
bool RecordBytesValid(const std::array<std::string_view, RecordLines>& fields) {
  const char* const first = fields.front().data();
  const char* end = first + fields.front().size();
  for (std::size_t k = 1; k < fields.size(); ++k) {
    const std::string_view field = fields[k];
    const std::uintptr_t gap =
        reinterpret_cast<std::uintptr_t>(field.data()) - reinterpret_cast<std::uintptr_t>(end);
    if (gap < 1 || gap > 2 || !IsLineBreak(end[0]) || !IsLineBreak(end[gap - 1])) {
      return std::all_of(fields.begin(), fields.end(),
                         [](std::string_view f) { return FindBadBytes(f).count == 0; });
    }
    end = field.data() + field.size();
  }
  return FindBadBytes(std::string_view(first, static_cast<std::size_t>(end - first))).count == 0;
}

// `fileLine` counts from 1, as editors and `less -N` show lines.
void CheckBytes(FindingList& findings, std::int32_t problem, std::int32_t slot,
                std::string_view line, std::int64_t fileLine) {
  const BadBytes bad = FindBadBytes(line);
  if (bad.count == 0) return;
  // A choice's message has its own text, as Japanese sets the number off
  // with a blank ("選択肢 2 の") where a field's name takes none.
  const bool choice = slot >= SlotChoice1;
  QString message =
      (choice ? QCoreApplication::translate("SetCheck",
                                            "Byte %2 of choice %1, 0x%3, is no Shift_JIS (code "
                                            "page 932) character (line %4 of the file)")
                    .arg(slot - SlotChoice1 + 1)
              : QCoreApplication::translate("SetCheck",
                                            "Byte %2 of %1, 0x%3, is no Shift_JIS (code page "
                                            "932) character (line %4 of the file)")
                    .arg(SlotName(slot)))
          .arg(bad.first + 1)
          .arg(static_cast<uint>(bad.value), 2, 16, QLatin1Char('0'))
          .arg(fileLine);
  if (bad.count > 1)
    message +=
        QCoreApplication::translate("SetCheck", "; the field holds %1 more").arg(bad.count - 1);
  findings.push_back({Severity::Note, rule::Bytes, problem, message});
}

// The English sentence's hash of each problem that has one, with its index.
using KeyedProblems = std::vector<std::pair<std::size_t, std::int32_t>>;

// Sorts by hash (then index) with one counting pass on the hash's top bits
// and a sort of each bucket, most of which hold one or two: a sort of the
// whole would go over the keys many times. Hashes that crowd one bucket
// cost no more than that sort.
void SortByHash(KeyedProblems& keyed) {
  if (keyed.size() < 2) return;
  const int bits = std::min(static_cast<int>(std::bit_width(keyed.size() - 1)), 20);
  const std::size_t buckets = std::size_t{1} << bits;
  const int shift = std::numeric_limits<std::size_t>::digits - bits;
  std::vector<std::uint32_t> starts(buckets + 1, 0);
  for (const auto& key : keyed) ++starts[(key.first >> shift) + 1];
  for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
  KeyedProblems sorted(keyed.size());
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (const auto& key : keyed) sorted[next[key.first >> shift]++] = key;
  for (std::size_t b = 0; b < buckets; ++b)
    if (starts[b + 1] - starts[b] > 1)
      std::sort(sorted.begin() + starts[b], sorted.begin() + starts[b + 1]);
  keyed = std::move(sorted);
}

// For each problem, the number of the first earlier problem whose English
// sentence reads the same (compare forms equal), or 0. Sorting by hash
// keeps this to one pass over the forms and no table of nodes.
std::vector<std::int32_t> FirstWithSameEnglish(const std::vector<CheckedProblem>& problems,
                                               KeyedProblems keyed) {
  SortByHash(keyed);
  std::vector<std::int32_t> first(problems.size(), 0);
  for (std::size_t run = 0; run < keyed.size();) {
    std::size_t runEnd = run + 1;
    while (runEnd < keyed.size() && keyed[runEnd].first == keyed[run].first) ++runEnd;
    // Within a run of equal hashes (in problem order), each one is compared
    // with the earlier ones until an equal sentence is found.
    for (std::size_t i = run + 1; i < runEnd; ++i) {
      const std::string_view target =
          problems[static_cast<std::size_t>(keyed[i].second)].answer.target;
      for (std::size_t j = run; j < i; ++j) {
        const auto earlier = static_cast<std::size_t>(keyed[j].second);
        if (problems[earlier].answer.target == target && first[earlier] == 0) {
          first[static_cast<std::size_t>(keyed[i].second)] = problems[earlier].problem->number;
          break;
        }
      }
    }
    run = runEnd;
  }
  return first;
}

// What the findings need of a problem's text, found in the first pass.
struct TextFacts {
  // Every field is whole code page 932 text.
  bool bytesValid = true;
  bool hasJapanese = false;
  bool storedInAnswerOrder = false;
};

class ProblemChecker {
 public:
  ProblemChecker(SetCheck& check, SharedMessages& messages, const Problem& problem,
                 CheckedProblem& checked)
      : check_(check), messages_(messages), problem_(problem), checked_(checked) {}

  // `sameEnglishAs`: the number of the first problem with the same English
  // sentence, or 0.
  void Run(std::int32_t sameEnglishAs, const TextFacts& facts) {
    const Problem& p = problem_;
    const AnswerSearch& answer = checked_.answer;
    const std::int32_t number = p.number;
    if (checked_.blank) {
      Add(Severity::Warning, rule::Blank,
          QCoreApplication::translate("SetCheck", "Every field of the problem is empty"));
      return;
    }
    const bool noJapanese = !facts.hasJapanese;
    const bool noEnglish = answer.target.empty();
    if (answer.None()) Add(Severity::Error, rule::Rebuild, RebuildMessage(p, answer));
    CheckBlankChoices();
    if (noJapanese || noEnglish)
      Add(Severity::Warning, rule::Empty,
          noJapanese && noEnglish
              ? QCoreApplication::translate("SetCheck", "No Japanese and no English sentence")
          : noJapanese ? QCoreApplication::translate("SetCheck", "No Japanese sentence")
                       : QCoreApplication::translate("SetCheck", "No English sentence"));
    if (answer.filled.size() < 2)
      Add(Severity::Warning, rule::Few,
          (answer.filled.size() == 1
               ? QCoreApplication::translate("SetCheck",
                                             "Only %1 choice (ordering needs two or more)")
               : QCoreApplication::translate("SetCheck",
                                             "Only %1 choices (ordering needs two or more)"))
              .arg(answer.filled.size()));
    CheckGap();
    if (answer.extraSets > 1)
      Add(Severity::Warning, rule::Ambiguous, ExtraChoicesMessage());
    else if (answer.Ambiguous())
      Add(Severity::Warning, rule::Ambiguous,
          QCoreApplication::translate("SetCheck",
                                      "%1 orders are answers: choices %2 can change places and "
                                      "still rebuild the English sentence")
              .arg(answer.orderCount)
              .arg(ChoiceNumbers(SwappableChoices(answer))));
    if (facts.storedInAnswerOrder)
      Add(Severity::Warning, rule::Unshuffled,
          QCoreApplication::translate("SetCheck",
                                      "The choices are stored in the answer order (not shuffled)"));
    if (sameEnglishAs != 0)
      Add(Severity::Warning, rule::Duplicate,
          QCoreApplication::translate("SetCheck",
                                      "The same English sentence as problem %1 (\"%2\")")
              .arg(sameEnglishAs)
              .arg(Text(p.english())));
    if (facts.bytesValid) return;
    const std::int64_t firstLine = 2 + std::int64_t{RecordLines} * (number - 1);
    const Problem::Fields fields = p.fields();
    for (std::int32_t slot = 0; slot < RecordLines; ++slot)
      CheckBytes(check_.findings, number, slot, fields[static_cast<std::size_t>(slot)],
                 firstLine + slot);
  }

 private:
  void Add(Severity severity, std::string_view name, QString message) {
    check_.findings.push_back(
        {severity, name, problem_.number, messages_.Share(name, std::move(message))});
  }

  // More than one choice could be the extra one: two different answers.
  QString ExtraChoicesMessage() const {
    const AnswerSearch& answer = checked_.answer;
    ChoiceOrder extras;
    for (std::size_t i = 0; i < answer.filled.size(); ++i)
      if ((answer.extraChoices >> i & 1U) != 0) extras.push_back(answer.filled[i]);
    if (answer.leaveOut <= 1)
      return QCoreApplication::translate("SetCheck",
                                         "The extra word is not one choice: leaving out any of "
                                         "choices %1 rebuilds the English sentence")
          .arg(ChoicesWithText(problem_, extras));
    return QCoreApplication::translate("SetCheck",
                                       "The %1 extra words are not one set: %2 sets can be left "
                                       "out to rebuild the English sentence (from choices %3)")
        .arg(answer.leaveOut)
        .arg(answer.extraSets)
        .arg(ChoicesWithText(problem_, extras));
  }

  void CheckBlankChoices() {
    if (!checked_.blankChoice) return;
    ChoiceOrder blanks;
    for (std::int32_t slot : checked_.answer.filled)
      if (!HasText(problem_.choice(static_cast<std::size_t>(slot)))) blanks.push_back(slot);
    if (blanks.empty()) return;
    Add(Severity::Error, rule::BlankChoice,
        QCoreApplication::translate(
            "SetCheck", "Choice %1 holds nothing but blanks (an empty button that fits anywhere)")
            .arg(ChoiceNumbers(blanks)));
  }

  void CheckGap() {
    const ChoiceOrder& filled = checked_.answer.filled;
    if (filled.empty()) return;
    const std::int32_t last = filled.back();
    ChoiceOrder holes;
    for (std::int32_t slot = 0; slot < last; ++slot)
      if (std::find(filled.begin(), filled.end(), slot) == filled.end()) holes.push_back(slot);
    if (holes.empty()) return;
    Add(Severity::Warning, rule::Gap,
        QCoreApplication::translate("SetCheck",
                                    "Choice %1 is empty, but choice %2 after it holds text")
            .arg(ChoiceNumbers(holes))
            .arg(last + 1));
  }

  SetCheck& check_;
  SharedMessages& messages_;
  const Problem& problem_;
  CheckedProblem& checked_;
};

}  // namespace

std::int32_t SetCheck::Count(Severity severity) const {
  return static_cast<std::int32_t>(std::count_if(
      findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}

FindingRun SetCheck::FindingsOf(std::size_t index) const {
  const CheckedProblem& checked = problems.at(index);
  const auto first =
      findings.begin() + static_cast<FindingList::difference_type>(checked.firstFinding);
  return {first, first + checked.findingCount};
}

std::optional<Severity> SetCheck::WorstOf(std::size_t index) const {
  std::optional<Severity> worst;
  for (const Finding& finding : FindingsOf(index))
    if (!worst || finding.severity < *worst) worst = finding.severity;
  return worst;
}

void SetCheck::DropFindings() {
  FindingList().swap(findings);
  for (CheckedProblem& checked : problems) {
    checked.firstFinding = 0;
    checked.findingCount = 0;
  }
}

SetCheck CheckSet(const ProblemSet& set, FindingFilter keep) {
  SetCheck check;
  if (set.nulLine != 0)
    check.findings.push_back({Severity::Error, rule::Lines, 0, NulMessage(set)});
  else if (set.strayLines != 0 || set.problems.empty())
    check.findings.push_back({Severity::Error, rule::Lines, 0, LinesMessage(set)});
  if (set.lineCount > TitleLine) CheckBytes(check.findings, 0, TitleSlot, set.title, TitleLine + 1);

  // All searches first: the duplicate check keys on the stored compare
  // forms, which stay in place once the vector is filled. What else needs a
  // problem's text is found here too, while the text is in the cache.
  const std::size_t count = set.problems.size();
  check.problems.reserve(count);
  std::vector<TextFacts> facts(count);
  KeyedProblems keyed;
  keyed.reserve(count);
  const std::hash<std::string_view> hash;
  for (std::size_t i = 0; i < count; ++i) {
    const Problem& problem = set.problems[i];
    CheckedProblem checked{&problem, FindAnswerOrders(problem)};
    checked.blank = IsBlank(problem);
    // Without an English sentence there is nothing to answer.
    if (!checked.blank && checked.answer.target.empty()) checked.answer.ClearOrders();
    checked.blankChoice = std::any_of(
        checked.answer.filled.begin(), checked.answer.filled.end(), [&](std::int32_t slot) {
          return !HasText(problem.choice(static_cast<std::size_t>(slot)));
        });
    check.problems.push_back(std::move(checked));
    const CheckedProblem& stored = check.problems.back();
    facts[i] = {RecordBytesValid(problem.fields()), HasText(problem.japanese()),
                StoredInAnswerOrder(problem, stored.answer)};
    if (!stored.blank && !stored.answer.target.empty())
      keyed.emplace_back(hash(stored.answer.target), static_cast<std::int32_t>(i));
  }
  const std::vector<std::int32_t> firstWithEnglish =
      FirstWithSameEnglish(check.problems, std::move(keyed));
  SharedMessages messages;
  for (std::size_t i = 0; i < check.problems.size(); ++i) {
    CheckedProblem& checked = check.problems[i];
    const std::size_t first = check.findings.size();
    ProblemChecker(check, messages, *checked.problem, checked).Run(firstWithEnglish[i], facts[i]);
    if (keep != nullptr)
      check.findings.erase(
          std::remove_if(check.findings.begin() + static_cast<FindingList::difference_type>(first),
                         check.findings.end(),
                         [&](const Finding& finding) { return !keep(checked, finding); }),
          check.findings.end());
    checked.firstFinding = static_cast<std::uint32_t>(first);
    checked.findingCount = static_cast<std::uint32_t>(check.findings.size() - first);
  }
  return check;
}
