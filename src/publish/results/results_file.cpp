/*
 * Reads learners' results from files. ReadResultsPaths expands folders to their .json and .txt
 * files, and ReadResultsFile checks each file's size and reads it. ReadResultsBytes sends text
 * that starts with "{" to ReadJson and anything else to the code scanner. ReadJson checks the
 * format name, version and set hash, then takes the learner's fields and the first answered
 * statement for each problem. Each failure becomes a notice naming the file, and reading goes on
 * with the next file. PlainField and DurationSeconds clean values that come from outside, for both
 * readers.
 */
#include "publish/results/results_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "publish/results/result_code.h"

namespace {

// A count from the file: a whole number within reason, else 0.
std::int32_t Count(const QJsonValue& value) {
  // A missing or non-number value reads as -1 and so gives 0, and fractions are cut toward zero,
  // so 2.9 gives 2.
  const double n = value.toDouble(-1);
  if (!std::isfinite(n) || n < 0 || n > 1e6) return 0;
  return static_cast<std::int32_t>(n);
}

// A learner's field as text: a number written where text was meant is
// shown as the number.
QString FieldText(const QJsonValue& value) {
  if (value.isString()) return PlainField(value.toString());
  // A number written without quotes becomes its text, e.g. 23 gives "23" and 1.5 gives "1.5"; 15
  // significant digits keep binary noise out of the text.
  if (value.isDouble()) return PlainField(QString::number(value.toDouble(), 'g', 15));
  // Anything else, such as an object, an array or null, gives empty text.
  return {};
}

// "3[,]1[,]2" as order; empty when any id is no choice slot.
std::vector<std::int32_t> Response(const QString& text) {
  std::vector<std::int32_t> order;
  if (text.isEmpty()) return order;
  // Here ids are separated by the three characters "[,]": "3[,]1[,]2" gives {3,1,2}, and a single
  // bad id empties the whole order.
  for (const QString& id : text.split(QStringLiteral("[,]"))) {
    if (id.size() != 1 || id[0] < u'1' || id[0] > u'7') return {};
    order.push_back(id[0].unicode() - u'0');
  }
  return order;
}

// The problem's number from its activity id, ".../problem:<N>"; 0 when none.
std::int32_t ProblemNumber(const QString& id) {
  // The number is one to nine digits after ":problem:" at the very end of the id, so it always
  // fits an int: "…:problem:12" gives 12.
  static const QRegularExpression number(QStringLiteral(":problem:([0-9]{1,9})$"));
  const QRegularExpressionMatch match = number.match(id);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void ReadAnswered(const QJsonArray& statements, LearnerResult& result) {
  for (const QJsonValue& value : statements) {
    const QJsonObject statement = value.toObject();
    const QString verb =
        statement.value(QLatin1String("verb")).toObject().value(QLatin1String("id")).toString();
    // Only statements whose verb id ends in "/answered" count.
    if (!verb.endsWith(QLatin1String("/answered"))) continue;
    const std::int32_t number = ProblemNumber(
        statement.value(QLatin1String("object")).toObject().value(QLatin1String("id")).toString());
    // Ids without a problem number, or with number 0, are skipped.
    if (number <= 0) continue;
    // One answer per problem: a second one for the same problem is not the learner's first.
    if (std::any_of(result.problems.begin(), result.problems.end(),
                    [&](const ProblemResult& p) { return p.number == number; }))
      continue;
    const QJsonObject answer = statement.value(QLatin1String("result")).toObject();
    const QJsonObject extensions = answer.value(QLatin1String("extensions")).toObject();
    ProblemResult problem;
    problem.number = number;
    problem.response = Response(answer.value(QLatin1String("response")).toString());
    // A missing success reads as false, so the answer counts as wrong.
    problem.success = answer.value(QLatin1String("success")).toBool(false);
    problem.tries = Count(extensions.value(QLatin1String("urn:quorvel:xapi:tries")));
    problem.hints = Count(extensions.value(QLatin1String("urn:quorvel:xapi:hints")));
    // An unreadable or too large duration gives -1, which is raised to 0 seconds.
    problem.seconds =
        std::max(0.0, DurationSeconds(answer.value(QLatin1String("duration")).toString()));
    result.problems.push_back(std::move(problem));
  }
  // Sorted by problem number, as a code's problems are, whatever order the statements came in.
  std::sort(result.problems.begin(), result.problems.end(),
            [](const ProblemResult& a, const ProblemResult& b) { return a.number < b.number; });
}

ResultsRead ReadJson(const QByteArray& bytes, const QString& source) {
  ResultsRead read;
  // refuse adds one notice and returns what has been read so far, which at that point is no
  // result.
  const auto refuse = [&](NoticeKind kind, const QString& detail) {
    read.notices.push_back({kind, source, detail, {}});
    return read;
  };
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  // The notice gives the parser's message and the byte offset, so the error can be found in the
  // file.
  if (error.error != QJsonParseError::NoError)
    return refuse(NoticeKind::NotJson,
                  QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
  // A root that is an array gives an empty object here, which then fails the format check.
  const QJsonObject root = document.object();
  if (root.value(QLatin1String("format")).toString() != QLatin1String("quorvel-results"))
    return refuse(NoticeKind::NotResults, QStringLiteral("no \"format\": \"quorvel-results\""));
  const QJsonValue version = root.value(QLatin1String("version"));
  const double v = version.toDouble(0);
  // The version must be a JSON number that is whole and at least 1: 1 is read, but 1.5 or the
  // string "1" are not.
  if (!version.isDouble() || !std::isfinite(v) || v < 1 || v != std::floor(v))
    return refuse(NoticeKind::NotResults, QStringLiteral("no version number"));
  // A whole version above 1 is refused as a newer format, and the notice shows the version.
  if (v > 1) return refuse(NoticeKind::NewerVersion, PlainField(QString::number(v, 'g', 15), 20));
  // The hash is lowercased before the check, so uppercase hex is accepted and compares equal to
  // SetFileHash's lowercase form.
  const QString hash = root.value(QLatin1String("set"))
                           .toObject()
                           .value(QLatin1String("sha256"))
                           .toString()
                           .toLower();
  static const QRegularExpression hex64(QStringLiteral("^[0-9a-f]{64}$"));
  if (!hex64.match(hash).hasMatch())
    return refuse(NoticeKind::NotResults, QStringLiteral("no set identity"));
  LearnerResult result;
  result.source = source;
  result.setHash = hash;
  const QJsonObject learner = root.value(QLatin1String("learner")).toObject();
  result.className = FieldText(learner.value(QLatin1String("class")));
  result.number = FieldText(learner.value(QLatin1String("number")));
  result.name = FieldText(learner.value(QLatin1String("name")));
  // attempt and saved sit at the root, not under learner.
  result.attempt = FieldText(root.value(QLatin1String("attempt")));
  result.saved = FieldText(root.value(QLatin1String("saved")));
  ReadAnswered(root.value(QLatin1String("statements")).toArray(), result);
  read.results.push_back(std::move(result));
  return read;
}

}  // namespace

// Copies the text with control characters and line and paragraph separators turned into spaces,
// and lone surrogates and U+FFFE/U+FFFF into U+FFFD. The result is cut to `limit` UTF-16 units
// with an ellipsis.
QString PlainField(const QString& text, qsizetype limit) {
  QString plain;
  plain.reserve(std::min(text.size(), limit + 1));
  // The loop stops once limit + 1 units are copied, which is enough to show the text is over the
  // limit without copying the rest of a long field.
  for (qsizetype i = 0; i < text.size() && plain.size() <= limit; ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      plain += c;
      // A valid pair is copied whole, so a character outside the BMP is kept.
      plain += text[++i];
    } else if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
      plain += QChar(QChar::ReplacementCharacter);
    } else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) ||
               c.unicode() == 0x2028 || c.unicode() == 0x2029) {
      plain += QLatin1Char(' ');
    } else {
      plain += c;
    }
  }
  if (plain.size() > limit) {
    plain.truncate(limit);
    // If the cut leaves the first half of a pair at the end, that half is dropped too, so no lone
    // surrogate stands before the ellipsis.
    if (plain.back().isHighSurrogate()) plain.chop(1);
    plain += QChar(0x2026);
  }
  return plain;
}

double DurationSeconds(const QString& text) {
  // Accepts days, hours, minutes and seconds, each with an optional decimal part: "PT1M30.5S"
  // gives 90.5 and "P1DT2H" gives 93600. Years, months and weeks do not match.
  static const QRegularExpression iso(QStringLiteral(
      "^P(?:([0-9]+(?:\\.[0-9]+)?)D)?(?:T(?:([0-9]+(?:\\.[0-9]+)?)H)?(?:([0-9]+(?:\\.[0-9]+)?)M)?"
      "(?:([0-9]+(?:\\.[0-9]+)?)S)?)?$"));
  const QRegularExpressionMatch match = iso.match(text);
  // The pattern alone would accept "P", and a "T" with no figure after it as in "PT" or "P1DT", so
  // these are refused here.
  if (!match.hasMatch() || text == QLatin1String("P") || text.endsWith(QLatin1Char('T'))) return -1;
  const double seconds = match.captured(1).toDouble() * 86400 +
                         match.captured(2).toDouble() * 3600 + match.captured(3).toDouble() * 60 +
                         match.captured(4).toDouble();
  // A week is more than any attempt; a larger figure is no time taken.
  return std::isfinite(seconds) && seconds <= 7 * 86400 ? seconds : -1;
}

ResultsRead ReadResultsBytes(const QByteArray& bytes, const QString& source) {
  // A UTF-8 byte order mark and leading whitespace are skipped only to decide between JSON and
  // codes; the code scanner gets all the bytes.
  qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' ||
                                  bytes[start] == '\r' || bytes[start] == '\n'))
    ++start;
  if (start < bytes.size() && bytes[start] == '{') return ReadJson(bytes.mid(start), source);
  // Bytes that are no UTF-8 become U+FFFD; a code is ASCII and survives them.
  ResultsRead read = ReadResultCodes(QString::fromUtf8(bytes), source);
  // When a file holds neither a code nor a bad code, a NoCodes notice records that it was read.
  if (read.results.empty() && read.notices.empty())
    read.notices.push_back({NoticeKind::NoCodes, source, {}, {}});
  return read;
}

ResultsRead ReadResultsFile(const QString& path) {
  QFile file(path);
  // A FIFO would keep the tally waiting, a device would never end.
  const QFileInfo info(path);
  // A path that does not exist is left to open, whose error text becomes the notice.
  if (info.exists() && !info.isFile())
    return {{}, {{NoticeKind::Unreadable, path, QStringLiteral("not a regular file"), {}}}};
  if (!file.open(QIODevice::ReadOnly))
    return {{}, {{NoticeKind::Unreadable, path, file.errorString(), {}}}};
  // Read one byte past the bound: a FIFO or a growing file has no size to trust.
  const QByteArray bytes = file.read(kResultsFileLimit + 1);
  if (bytes.size() > kResultsFileLimit) return {{}, {{NoticeKind::TooLarge, path, {}, {}}}};
  return ReadResultsBytes(bytes, path);
}

ResultsRead ReadResultsPaths(const QStringList& paths) {
  ResultsRead all;
  const auto add = [&](const QString& path) {
    ResultsRead read = ReadResultsFile(path);
    // Results and notices are added file by file, so notices keep the order in which the files
    // were read.
    for (LearnerResult& result : read.results) all.results.push_back(std::move(result));
    for (ResultsNotice& notice : read.notices) all.notices.push_back(std::move(notice));
  };
  for (const QString& path : paths) {
    // A path that is not a folder is read as a file, even a missing one, so that its open error
    // becomes a notice.
    if (!QFileInfo(path).isDir()) {
      add(path);
      continue;
    }
    const QDir folder(path);
    // Takes only readable regular files named *.json or *.txt, sorted by name; subfolders are not
    // entered.
    const QStringList names = folder.entryList({QStringLiteral("*.json"), QStringLiteral("*.txt")},
                                               QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) add(folder.filePath(name));
  }
  return all;
}
