/*
 * Tallies a class's results for one set. Results from files or codes are kept only when they match
 * the set's hash, cut down to problems the set has, and reduced to one attempt per learner, with a
 * notice for each thing dropped. The kept attempts then give one row of marks per learner. Each
 * problem that anyone answered gets one column in set order, with counts of right answers, hints
 * and the wrong orders given. Learners are sorted like a class list and problems marked hard by
 * their rate. SetFileHash gives the hash TallyClass compares against, and DurationText and
 * HardestFirst format and order the finished tally.
 */
#include "publish/results/class_tally.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/cp932.h"

namespace {

// Set texts are CP932 bytes; they are decoded and trimmed here into the QStrings the tally shows.
QString Text(std::string_view bytes) { return cp932::Decode(bytes).trimmed(); }

// The same learner however the name was typed: width and spaces evened out.
QString KeyPart(const QString& field) {
  return field.normalized(QString::NormalizationForm_KC).simplified();
}

QString LearnerKey(const LearnerResult& r) {
  // Tabs keep the fields apart, so class "1" with number "23" never matches class "12" with number
  // "3".
  const QString key = KeyPart(r.className) + QLatin1Char('\t') + KeyPart(r.number) +
                      QLatin1Char('\t') + KeyPart(r.name);
  // A learner who gave no name is one attempt, never merged with another.
  if (key == QLatin1String("\t\t"))
    return QStringLiteral("attempt\t") + (r.attempt.isEmpty() ? r.source : r.attempt);
  return key;
}

QString LearnerLabel(const LearnerResult& r) {
  QStringList parts;
  // e.g. class "2" and number "15" give "2-15", followed by the name when there is one.
  if (!r.className.isEmpty() || !r.number.isEmpty())
    parts << r.className + QLatin1Char('-') + r.number;
  if (!r.name.isEmpty()) parts << r.name;
  return parts.isEmpty() ? QStringLiteral("(no name)") : parts.join(QLatin1Char(' '));
}

// Whether `a` was saved after `b`; a time that does not read is the oldest.
bool SavedLater(const LearnerResult& a, const LearnerResult& b) {
  // Times are read as ISO 8601 with milliseconds; an empty or malformed time gives an invalid
  // QDateTime.
  const QDateTime ta = QDateTime::fromString(a.saved, Qt::ISODateWithMs);
  const QDateTime tb = QDateTime::fromString(b.saved, Qt::ISODateWithMs);
  // When exactly one time is valid, the valid one counts as the later.
  if (ta.isValid() != tb.isValid()) return ta.isValid();
  if (ta.isValid() && ta != tb) return ta > tb;
  // Equal times, or two unreadable ones: neither is later, so the caller keeps the attempt read
  // last.
  return false;
}

// 組 and 番 in the order a class list has them: numbers by value, before text.
int CompareField(const QString& a, const QString& b) {
  bool aNumber = false;
  bool bNumber = false;
  // Both fields are normalised first, so full-width digits count as numbers and "１０" sorts after
  // "9".
  const long long na = KeyPart(a).toLongLong(&aNumber);
  const long long nb = KeyPart(b).toLongLong(&bNumber);
  if (aNumber && bNumber) return na < nb ? -1 : (na > nb ? 1 : 0);
  if (aNumber != bNumber) return aNumber ? -1 : 1;
  // Between two texts, an empty field sorts last; otherwise the fields are compared as plain
  // strings.
  if (a.isEmpty() != b.isEmpty()) return a.isEmpty() ? 1 : -1;
  return a.compare(b);
}

bool RowBefore(const LearnerRow& a, const LearnerRow& b) {
  if (const int c = CompareField(a.className, b.className)) return c < 0;
  if (const int c = CompareField(a.number, b.number)) return c < 0;
  if (const int c = CompareField(a.name, b.name)) return c < 0;
  // When class, number and name are all equal, the source path decides.
  return a.source < b.source;
}

}  // namespace

// addData reads the file in pieces, so it is never held whole, and a read failure partway is
// reported like a failure to open.
std::optional<QString> SetFileHash(const QString& path, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return std::nullopt;
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) {
    error = file.errorString();
    return std::nullopt;
  }
  // Hex of the 32-byte digest gives 64 lowercase characters.
  return QString::fromLatin1(hash.result().toHex());
}

ClassTally TallyClass(const ProblemSet& set, const QString& setHash, ResultsRead read) {
  ClassTally tally;
  tally.title = Text(set.title);
  tally.notices = std::move(read.notices);
  std::map<std::int32_t, const Problem*> byNumber;
  // Finds a set problem by its number; emplace keeps the first of any repeated number.
  for (const Problem& problem : set.problems) byNumber.emplace(problem.number, &problem);

  // The set first, then one attempt per learner.
  std::vector<LearnerResult> kept;
  std::map<QString, std::size_t> keptOf;
  std::vector<std::pair<std::size_t, QString>> replaced;  // notice, learner
  for (LearnerResult& result : read.results) {
    // A code carries only the first 16 hex of the hash, so it matches by prefix; a file must carry
    // all 64.
    const bool same =
        result.fromCode ? setHash.startsWith(result.setHash) : result.setHash == setHash;
    if (!same) {
      // The notice shows at most 16 characters of the other set's hash.
      tally.notices.push_back({NoticeKind::OtherSet, result.source, result.setHash.left(16), {}});
      continue;
    }
    std::vector<ProblemResult> known;
    // Answers to numbers the set lacks are dropped, with one notice each, before the attempt is
    // compared with others.
    for (ProblemResult& problem : result.problems) {
      if (byNumber.count(problem.number) != 0) {
        known.push_back(std::move(problem));
      } else {
        tally.notices.push_back(
            {NoticeKind::UnknownProblem, result.source, QString::number(problem.number), {}});
      }
    }
    result.problems = std::move(known);
    const QString key = LearnerKey(result);
    const auto found = keptOf.find(key);
    if (found == keptOf.end()) {
      keptOf.emplace(key, kept.size());
      kept.push_back(std::move(result));
      continue;
    }
    LearnerResult& earlier = kept[found->second];
    // The notice's index is recorded with the learner's key, because an attempt read later may
    // replace the one kept now.
    replaced.emplace_back(tally.notices.size(), key);
    // The latest attempt counts; of two saved at once, the one read last.
    if (SavedLater(earlier, result)) {
      tally.notices.push_back(
          {NoticeKind::Replaced, result.source, LearnerLabel(result), earlier.source});
    } else {
      tally.notices.push_back(
          {NoticeKind::Replaced, earlier.source, LearnerLabel(earlier), result.source});
      earlier = std::move(result);
    }
  }
  // A notice for an attempt replaced later names the file finally kept.
  for (const auto& [notice, key] : replaced)
    tally.notices[notice].other = kept[keptOf.at(key)].source;

  // The problems answered, in the set's order.
  std::map<std::int32_t, std::size_t> column;
  for (const Problem& problem : set.problems) {
    // A column exists only for a problem that some kept learner answered, and the count check
    // gives a repeated number a single column.
    const bool answered = std::any_of(kept.begin(), kept.end(), [&](const LearnerResult& r) {
      return std::any_of(r.problems.begin(), r.problems.end(),
                         [&](const ProblemResult& p) { return p.number == problem.number; });
    });
    if (!answered || column.count(problem.number) != 0) continue;
    column.emplace(problem.number, tally.problems.size());
    ProblemTally entry;
    entry.number = problem.number;
    entry.japanese = Text(problem.japanese());
    entry.english = Text(problem.english());
    tally.problems.push_back(std::move(entry));
  }
  // wrong[i] counts how many learners gave each wrong order text in column i; the std::map keeps
  // the texts sorted.
  std::vector<std::map<QString, std::int32_t>> wrong(tally.problems.size());
  for (const LearnerResult& result : kept) {
    LearnerRow row{result.className,
                   result.number,
                   result.name,
                   0,
                   0,
                   std::vector<Mark>(tally.problems.size(), Mark::None),
                   result.source};
    for (const ProblemResult& answer : result.problems) {
      // Every kept answer's number is in the set and was answered, so it has a column and at()
      // finds it.
      const std::size_t at = column.at(answer.number);
      ProblemTally& problem = tally.problems[at];
      // Each learner has at most one answer per problem, so the mark, score and counts each rise
      // at most once per problem.
      row.marks[at] = answer.success ? Mark::Right : Mark::Wrong;
      row.score += answer.success ? 1 : 0;
      row.seconds += answer.seconds;
      ++problem.answered;
      problem.right += answer.success ? 1 : 0;
      problem.hints += answer.hints;
      problem.hinted += answer.hints > 0 ? 1 : 0;
      // Right answers and empty responses add no wrong order.
      if (answer.success || answer.response.empty()) continue;
      const Problem& source = *byNumber.at(answer.number);
      QStringList words;
      for (const std::int32_t slot : answer.response)
        words << Text(source.choice(static_cast<std::size_t>(slot - 1)));
      // The learner's words joined by " / " are the map's key, so learners who chose the same
      // words in the same order are counted together.
      ++wrong[at][words.join(QStringLiteral(" / "))];
    }
    tally.learners.push_back(std::move(row));
  }
  std::sort(tally.learners.begin(), tally.learners.end(), RowBefore);

  // lowest starts at 1, so when every problem is all right, the lowest-rate rule marks none hard.
  double lowest = 1;
  for (const ProblemTally& problem : tally.problems) lowest = std::min(lowest, problem.Rate());
  for (std::size_t i = 0; i < tally.problems.size(); ++i) {
    ProblemTally& problem = tally.problems[i];
    // The stable sort by count starts from the map's text order, so equal counts stay in text
    // order.
    for (const auto& [words, count] : wrong[i]) problem.wrongOrders.push_back({words, count});
    std::stable_sort(problem.wrongOrders.begin(), problem.wrongOrders.end(),
                     [](const WrongOrder& a, const WrongOrder& b) { return a.count > b.count; });
    // Hard when under half right, or tied for the lowest rate while that rate is below 1: rates
    // 0.8, 0.6 and 0.6 mark both 0.6 problems, and all at 1.0 mark none.
    problem.hard =
        problem.answered > 0 && (problem.Rate() < 0.5 || (problem.Rate() == lowest && lowest < 1));
  }
  return tally;
}

QString DurationText(double seconds) {
  // Rounded to whole seconds, with negatives taken as 0: 3723.4 gives 1時間02分03秒 and 725 gives
  // 12分05秒.
  const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  const long long h = whole / 3600;
  const long long m = whole / 60 % 60;
  const long long s = whole % 60;
  if (h > 0)
    return QStringLiteral("%1時間%2分%3秒")
        .arg(h)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
  // Under an hour the minutes are not padded: 65 gives 1分05秒.
  return QStringLiteral("%1分%2秒").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

std::vector<std::size_t> HardestFirst(const ClassTally& tally) {
  std::vector<std::size_t> order(tally.problems.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps set order among problems tied on both rate and number wrong.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const ProblemTally& pa = tally.problems[a];
    const ProblemTally& pb = tally.problems[b];
    if (pa.Rate() != pb.Rate()) return pa.Rate() < pb.Rate();
    // On equal rates, the problem with more learners wrong comes first: at 0.5, 4 wrong of 8 comes
    // before 1 wrong of 2.
    return pa.answered - pa.right > pb.answered - pb.right;
  });
  return order;
}
