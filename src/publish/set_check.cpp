/*
 * Checks a loaded problem set and records findings, each with a severity, a rule name, a problem
 * number (0 for the set) and a Japanese message. CheckSet first runs the answer search for every
 * problem into check.problems. It then walks them in order with a ProblemChecker, which appends
 * that problem's findings to the one shared findings list; CheckSet records where each problem's
 * run starts and how long it is. FindingsOf and WorstOf read those runs back. A map from English
 * sentence to first problem number, shared across all problems, finds duplicates, and set-level
 * findings come before any problem's.
 */
#include "publish/set_check.h"

#include <QStringList>
#include <algorithm>
#include <unordered_map>

#include "platform/cp932.h"
#include "problems/problem_layout.h"

namespace {

QString Text(std::string_view bytes) { return cp932::Decode(bytes); }

// Turns 0-based slots into the 1-based numbers the editor shows, joined by commas: slots {0, 3}
// give "1, 4".
QString ChoiceNumbers(const ChoiceOrder& order) {
  QStringList numbers;
  for (std::int32_t slot : order) numbers.append(QString::number(slot + 1));
  return numbers.join(QStringLiteral(", "));
}

// "2「m」、5「boy」": choices by number with their text.
QString ChoicesWithText(const Problem& problem, const ChoiceOrder& order) {
  QStringList parts;
  for (std::int32_t slot : order)
    parts.append(QStringLiteral("%1「%2」")
                     .arg(slot + 1)
                     .arg(Text(problem.choices[static_cast<std::size_t>(slot)])));
  return parts.join(QStringLiteral("、"));
}

// The editor's label of each slot, for saying where a byte lies.
QString SlotName(std::int32_t slot) {
  switch (slot) {
    case SlotJapanese:
      return QStringLiteral("和文");
    case SlotEnglish:
      return QStringLiteral("英文");
    case SlotSentenceEnd:
      return QStringLiteral("文末");
    case SlotSentenceStart:
      return QStringLiteral("文頭");
    default:
      return QStringLiteral("選択枝 %1").arg(slot - SlotChoice1 + 1);
  }
}

// Picks the line-count message by how short the file is, counting the title line plus 11 lines a
// problem: with 5 lines and no whole problem it says 12 - 5 = 7 lines are missing; otherwise it
// reports the problems read, the stray lines after them and the set's missingLines.
QString LinesMessage(const ProblemSet& set) {
  const std::int32_t n = set.lines.Count();
  if (n == 0) return QStringLiteral("ファイルが空です（タイトルの行と 1 問 11 行が要ります）");
  if (n == 1) return QStringLiteral("タイトルの行しかなく、問題がありません");
  if (set.problems.empty())
    return QStringLiteral("行が %1 行しかなく、1 問分には %2 行足りません").arg(n).arg(12 - n);
  return QStringLiteral(
             "行数 %1 は 1 + 11×問題数 になっていません: 問題 %2 の後に %3 行が余っています"
             "（1 問分には %4 行足りません）")
      .arg(n)
      .arg(set.problems.size())
      .arg(set.strayLines)
      .arg(set.missingLines);
}

// What the longest rebuilt part says about why nothing rebuilds the sentence.
QString RebuildMessage(const Problem& problem, const AnswerSearch& answer) {
  // Every message about a failed rebuild starts with this sentence, except the one for a missing
  // English sentence.
  const QString head = QStringLiteral("選択枝をどの順に並べても英文になりません。");
  const std::string_view target = answer.target;
  if (target.empty()) return QStringLiteral("英文がないので、答えになる順がありません");
  if (answer.filled.empty() && CompareForm(problem.sentenceStart).empty() &&
      CompareForm(problem.sentenceEnd).empty())
    return head + QStringLiteral("選択枝も文頭も文末も空です");
  if (!answer.startMatched)
    return head + QStringLiteral("文頭「%1」が英文「%2」の始まりと合いません")
                      .arg(Text(problem.sentenceStart), Text(target));

  // Collects the filled choices that the longest rebuilt part did not use, keeping the order of
  // answer.filled; these are named as the choices left over.
  ChoiceOrder left;
  for (std::int32_t slot : answer.filled)
    if (std::find(answer.rebuiltChoices.begin(), answer.rebuiltChoices.end(), slot) ==
        answer.rebuiltChoices.end())
      left.push_back(slot);
  const QString end = Text(problem.sentenceEnd);
  const QString rebuilt = Text(target.substr(0, answer.rebuiltBytes));
  std::string_view rest = target.substr(answer.rebuiltBytes);
  // A single blank after the rebuilt part is skipped, so the text shown as left starts at the next
  // word.
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);

  // The whole sentence was rebuilt and still no order matched, so the message names what is left
  // over: unused choices, a non-empty sentence end, or both joined by a full stop.
  if (rest.empty()) {
    QString extra =
        left.empty() ? QString()
                     : QStringLiteral("選択枝 %1 が余ります").arg(ChoicesWithText(problem, left));
    if (!CompareForm(problem.sentenceEnd).empty())
      extra += (extra.isEmpty() ? QString() : QStringLiteral("。")) +
               QStringLiteral("文末「%1」が余ります").arg(end);
    return head + QStringLiteral("「%1」で英文は終わりですが、%2").arg(rebuilt, extra);
  }
  // With nothing rebuilt, the message points at the sentence's opening text; otherwise it shows
  // the rebuilt part and the text after it.
  const QString where = answer.rebuiltBytes == 0
                            ? QStringLiteral("英文の最初の「%1」").arg(Text(rest))
                            : QStringLiteral("組み立てられるのは「%1」までで、その後の「%2」")
                                  .arg(rebuilt, Text(rest));
  if (left.empty())
    return head + where + QStringLiteral("に合う文末がありません（文末は「%1」）").arg(end);
  return head + where +
         QStringLiteral("に合う選択枝も文末もありません（残りの選択枝: %1）")
             .arg(ChoicesWithText(problem, left));
}

// Blank only when all four sentence fields and every choice are empty byte strings; a field
// holding only spaces makes the problem not blank here.
bool IsBlank(const Problem& problem) {
  if (!problem.japanese.empty() || !problem.english.empty() || !problem.sentenceEnd.empty() ||
      !problem.sentenceStart.empty())
    return false;
  return std::all_of(problem.choices.begin(), problem.choices.end(),
                     [](std::string_view choice) { return choice.empty(); });
}

// Whether the choices as stored already stand in an order that rebuilds the
// sentence. Choices that all read the same cannot be shuffled at all.
bool StoredInAnswerOrder(const Problem& problem, const AnswerSearch& answer) {
  // Fewer than two filled choices never count as unshuffled. Otherwise answer.filled must be one
  // of the answer orders, and at least one choice's compare form must differ from the first's,
  // since identical choices look the same in any order.
  if (answer.filled.size() < 2) return false;
  if (std::find(answer.orders.begin(), answer.orders.end(), answer.filled) == answer.orders.end())
    return false;
  const std::string first =
      CompareForm(problem.choices[static_cast<std::size_t>(answer.filled.front())]);
  return std::any_of(answer.filled.begin() + 1, answer.filled.end(), [&](std::int32_t slot) {
    return CompareForm(problem.choices[static_cast<std::size_t>(slot)]) != first;
  });
}

// The first byte of `line` that starts no code page 932 character, and how
// many there are, or none.
struct BadBytes {
  std::size_t first = 0;  // 0-based
  unsigned char value = 0;
  std::size_t count = 0;
};

// Walks the line one character at a time: an ASCII byte steps by one, a byte cp932 cannot decode
// is counted and stepped over by one, and any other character is skipped by its cp932 length. Only
// the first bad byte's position and value are kept.
BadBytes FindBadBytes(std::string_view line) {
  BadBytes bad;
  for (std::size_t at = 0; at < line.size();) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte < 0x80) {
      ++at;
      continue;
    }
    const std::string_view rest = line.substr(at);
    if (cp932::DecodeChar(rest) == cp932::InvalidMark) {
      // The post-increment test is true only on the first bad byte, so each later one only raises
      // the count.
      if (bad.count++ == 0) {
        bad.first = at;
        bad.value = byte;
      }
      ++at;
      continue;
    }
    at += static_cast<std::size_t>(cp932::CharLength(rest));
  }
  return bad;
}

// `fileLine` counts from 1, as editors and `less -N` show lines.
void CheckBytes(std::vector<Finding>& findings, std::int32_t problem, const QString& field,
                std::string_view line, std::int64_t fileLine) {
  const BadBytes bad = FindBadBytes(line);
  if (bad.count == 0) return;
  // "選択枝 2 の" keeps the blank that sets the number off.
  const QString owner = field.back().isDigit() ? field + QLatin1Char(' ') : field;
  // The position is reported from 1 and the byte as two lowercase hex digits: a bad 0xa0 at index
  // 4 prints as byte 5, 0xa0.
  QString message =
      QStringLiteral(
          "%1の %2 バイト目の 0x%3 は Shift_JIS（コードページ 932）の文字ではありません"
          "（ファイルの %4 行目）")
          .arg(owner)
          .arg(bad.first + 1)
          .arg(static_cast<uint>(bad.value), 2, 16, QLatin1Char('0'))
          .arg(fileLine);
  if (bad.count > 1)
    message += QStringLiteral("。この欄にはほかに %1 個あります").arg(bad.count - 1);
  // Byte findings are notes, which HasError does not look at, so they never make a problem
  // unpublishable.
  findings.push_back({Severity::Note, rule::Bytes, problem, message});
}

// Runs every per-problem check for one problem, appending its findings to the shared SetCheck in a
// fixed order, so a problem's findings come out in the same rule order each time.
class ProblemChecker {
 public:
  ProblemChecker(SetCheck& check, const Problem& problem, CheckedProblem& checked)
      : check_(check), problem_(problem), checked_(checked) {}

  void Run(std::unordered_map<std::string_view, std::int32_t>& englishSeen) {
    const Problem& p = problem_;
    const AnswerSearch& answer = checked_.answer;
    const std::int32_t number = p.number;
    // A blank problem gets only the blank warning; none of the other checks, the byte check
    // included, run for it.
    if (checked_.blank) {
      Add(Severity::Warning, rule::Blank, QStringLiteral("すべての欄が空の問題です"));
      return;
    }
    const bool noJapanese = CompareForm(p.japanese).empty();
    const bool noEnglish = answer.target.empty();
    if (answer.None()) Add(Severity::Error, rule::Rebuild, RebuildMessage(p, answer));
    if (noJapanese || noEnglish)
      Add(Severity::Warning, rule::Empty,
          noJapanese && noEnglish ? QStringLiteral("和文も英文もありません")
          : noJapanese            ? QStringLiteral("和文がありません")
                                  : QStringLiteral("英文がありません"));
    if (answer.filled.size() < 2)
      Add(Severity::Warning, rule::Few,
          QStringLiteral("選択枝が %1 個しかありません（並べ替えには 2 個以上要ります）")
              .arg(answer.filled.size()));
    CheckGap();
    if (answer.Ambiguous())
      Add(Severity::Warning, rule::Ambiguous,
          QStringLiteral("答えの順が %1 通りあります: 選択枝 %2 は入れ替えても英文になります")
              .arg(answer.orders.size())
              .arg(ChoiceNumbers(SwappableChoices(answer))));
    if (StoredInAnswerOrder(p, answer))
      Add(Severity::Warning, rule::Unshuffled,
          QStringLiteral("選択枝が答えの順のまま並んでいます（シャッフルされていません）"));
    if (!noEnglish) {
      // emplace keeps the first problem's number for a sentence; a later problem with the same
      // target gets a duplicate warning naming both. The keys are views into the stored answer
      // targets, which is why CheckSet fills its problems vector before any Run.
      const auto [seen, first] = englishSeen.emplace(answer.target, number);
      if (!first)
        Add(Severity::Warning, rule::Duplicate,
            QStringLiteral("問題 %1 と問題 %2 の英文が同じです（「%3」）")
                .arg(seen->second)
                .arg(number)
                .arg(Text(p.english)));
    }
    const std::int64_t firstLine = 2 + std::int64_t{RecordLines} * (number - 1);
    const std::string_view fields[RecordLines] = {
        p.japanese,   p.english,    p.choices[0], p.choices[1],  p.choices[2],   p.choices[3],
        p.choices[4], p.choices[5], p.choices[6], p.sentenceEnd, p.sentenceStart};
    for (std::int32_t slot = 0; slot < RecordLines; ++slot)
      CheckBytes(check_.findings, number, SlotName(slot), fields[slot], firstLine + slot);
  }

 private:
  void Add(Severity severity, std::string_view name, QString message) {
    check_.findings.push_back({severity, name, problem_.number, std::move(message)});
  }

  // Lists every empty slot before the last filled one: filled {0, 2, 3} gives last 3 and holes
  // {1}, reported as choice 2 empty while choice 4 holds text.
  void CheckGap() {
    const ChoiceOrder& filled = checked_.answer.filled;
    if (filled.empty()) return;
    const std::int32_t last = filled.back();
    ChoiceOrder holes;
    for (std::int32_t slot = 0; slot < last; ++slot)
      if (std::find(filled.begin(), filled.end(), slot) == filled.end()) holes.push_back(slot);
    if (holes.empty()) return;
    Add(Severity::Warning, rule::Gap,
        QStringLiteral("選択枝 %1 が空なのに、その後の選択枝 %2 に文字があります")
            .arg(ChoiceNumbers(holes))
            .arg(last + 1));
  }

  SetCheck& check_;
  const Problem& problem_;
  CheckedProblem& checked_;
};

}  // namespace

// The switch covers each enumerator; the trailing return only serves a value outside them.
std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  return "note";
}

std::int32_t SetCheck::Count(Severity severity) const {
  return static_cast<std::int32_t>(std::count_if(
      findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}

// at throws std::out_of_range for an index past the problems; the run's bounds are the ones
// CheckSet recorded.
std::span<const Finding> SetCheck::FindingsOf(std::size_t index) const {
  const CheckedProblem& checked = problems.at(index);
  return std::span<const Finding>(findings).subspan(checked.firstFinding, checked.findingCount);
}

std::optional<Severity> SetCheck::WorstOf(std::size_t index) const {
  // Severity values rise from Error to Note, so the smallest value seen is the most serious.
  std::optional<Severity> worst;
  for (const Finding& finding : FindingsOf(index))
    if (!worst || finding.severity < *worst) worst = finding.severity;
  return worst;
}

SetCheck CheckSet(const ProblemSet& set) {
  SetCheck check;
  // The line-count finding belongs to the set as a whole (problem 0) and is added before any
  // problem's findings.
  if (set.strayLines != 0 || set.problems.empty())
    check.findings.push_back({Severity::Error, rule::Lines, 0, LinesMessage(set)});
  // The title lies on line TitleLine + 1 counting from 1, and is checked only when the file
  // reaches that line.
  if (set.lines.Count() > TitleLine)
    CheckBytes(check.findings, 0, QStringLiteral("タイトル"), set.title, TitleLine + 1);

  // All searches first: the duplicate check keys on the stored compare
  // forms, which stay in place once the vector is filled.
  check.problems.reserve(set.problems.size());
  for (const Problem& problem : set.problems) {
    CheckedProblem checked{&problem, FindAnswerOrders(problem)};
    checked.blank = IsBlank(problem);
    // Without an English sentence there is nothing to answer.
    if (!checked.blank && checked.answer.target.empty()) checked.answer.orders.clear();
    check.problems.push_back(std::move(checked));
  }
  std::unordered_map<std::string_view, std::int32_t> englishSeen;
  englishSeen.reserve(check.problems.size());
  for (CheckedProblem& checked : check.problems) {
    // The findings Run appends are bracketed by these two fields, which is all FindingsOf has to
    // find them.
    checked.firstFinding = check.findings.size();
    ProblemChecker(check, *checked.problem, checked).Run(englishSeen);
    checked.findingCount = check.findings.size() - checked.firstFinding;
  }
  return check;
}
