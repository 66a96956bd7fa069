/*
 * Reads results codes. ReadResultCodes scans pasted text for runs that can hold a code.
 * DecodeResultCode checks each code's form, base64url body and CRC-32, then parses its lines into
 * a LearnerResult. A code that fails any step becomes a BadCode notice with the reason, and the
 * scan goes on to the next code.
 */
#include "publish/results/result_code.h"

#include <zlib.h>

#include <QRegularExpression>
#include <algorithm>

namespace {

// A whole number of a code's field, within reason; -1 when it is none.
std::int32_t CodeCount(const QString& field) {
  bool ok = false;
  const long long n = field.toLongLong(&ok);
  // A value that is not a whole number, or is outside 0 to 1,000,000, gives -1, which makes the
  // caller refuse the line.
  return ok && n >= 0 && n <= 1'000'000 ? static_cast<std::int32_t>(n) : -1;
}

bool ReadProblemLine(const QString& line, ProblemResult& problem) {
  const QStringList fields = line.split(QLatin1Char('\t'));
  // Fields past the sixth are ignored.
  if (fields.size() < 6) return false;
  bool ok = false;
  problem.number = fields[0].toInt(&ok);
  if (!ok || problem.number <= 0) return false;
  if (!fields[1].isEmpty()) {
    // The response is single digits 1 to 7 joined by commas, e.g. "3,1,2" gives {3,1,2}; any other
    // id refuses the whole line.
    for (const QString& id : fields[1].split(QLatin1Char(','))) {
      if (id.size() != 1 || id[0] < u'1' || id[0] > u'7') return false;
      problem.response.push_back(id[0].unicode() - u'0');
    }
  }
  if (fields[2] != QLatin1String("1") && fields[2] != QLatin1String("0")) return false;
  problem.success = fields[2] == QLatin1String("1");
  problem.tries = CodeCount(fields[3]);
  problem.hints = CodeCount(fields[4]);
  const std::int32_t seconds = CodeCount(fields[5]);
  if (problem.tries < 0 || problem.hints < 0 || seconds < 0) return false;
  problem.seconds = seconds;
  return true;
}

}  // namespace

std::optional<LearnerResult> DecodeResultCode(const QString& code, QString& why) {
  // The body may itself hold "-", but the 8 hex digits are anchored at the end, so the last "-"
  // splits body from checksum.
  static const QRegularExpression form(QStringLiteral("^QV1-([A-Za-z0-9_-]+)-([0-9a-f]{8})$"));
  const QRegularExpressionMatch match = form.match(code);
  if (!match.hasMatch()) {
    why = QStringLiteral("not a results code");
    return std::nullopt;
  }
  const QByteArray body = match.captured(1).toLatin1();
  // No padding is expected, and any character outside base64url fails the decode instead of being
  // skipped.
  const auto decoded = QByteArray::fromBase64Encoding(
      body, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    why = QStringLiteral("not base64url");
    return std::nullopt;
  }
  const QByteArray& text = *decoded;
  // crc32(0, Z_NULL, 0) is zlib's initial value, and the CRC is taken over the decoded bytes, not
  // the base64 text.
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.constData()),
                          static_cast<uInt>(text.size()));
  // The CRC is printed as 8 zero-padded lowercase hex digits and compared with the code's tail as
  // text.
  if (QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')) != match.captured(2)) {
    why = QStringLiteral("checksum");
    return std::nullopt;
  }
  // The first line is the header, and every further line must be one problem.
  const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
  const QStringList head = lines.constFirst().split(QLatin1Char('\t'));
  static const QRegularExpression hex16(QStringLiteral("^[0-9a-f]{16}$"));
  // Header fields beyond the sixth are ignored; the hash must be exactly 16 lowercase hex digits.
  if (head.size() < 6 || !hex16.match(head[0]).hasMatch()) {
    why = QStringLiteral("first line");
    return std::nullopt;
  }
  LearnerResult result;
  result.fromCode = true;
  result.setHash = head[0];
  // Each field passes through PlainField, which turns control characters into spaces and caps the
  // length.
  result.className = PlainField(head[1]);
  result.number = PlainField(head[2]);
  result.name = PlainField(head[3]);
  result.attempt = PlainField(head[4]);
  result.saved = PlainField(head[5]);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    ProblemResult problem;
    if (!ReadProblemLine(lines[i], problem)) {
      why = QStringLiteral("line %1").arg(i + 1);
      return std::nullopt;
    }
    // A repeated problem keeps only its first line.
    const bool seen =
        std::any_of(result.problems.begin(), result.problems.end(),
                    [&](const ProblemResult& p) { return p.number == problem.number; });
    if (!seen) result.problems.push_back(std::move(problem));
  }
  // Problems are sorted by number, whatever order the lines came in.
  std::sort(result.problems.begin(), result.problems.end(),
            [](const ProblemResult& a, const ProblemResult& b) { return a.number < b.number; });
  return result;
}

namespace {

bool CodeCharacter(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'_';
}

}  // namespace

ResultsRead ReadResultCodes(const QString& text, const QString& source) {
  // A code is a run of base64url characters (which hold "-" too) between
  // characters that cannot be part of one. The runs are found in one pass,
  // so no text, however it repeats "QV1-", costs more than its length.
  ResultsRead read;
  const QLatin1String prefix("QV1-");
  // Each character is visited once, by either this loop or the inner one, so the scan is linear in
  // the text's length.
  for (qsizetype i = 0; i < text.size();) {
    if (!CodeCharacter(text[i])) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && CodeCharacter(text[end])) ++end;
    const QStringView run = QStringView(text).mid(i, end - i);
    i = end;
    // A code is taken from the first "QV1-" in the run, so in "abc-QV1-…" the "abc-" is dropped.
    const qsizetype at = run.indexOf(prefix);
    if (at < 0) continue;
    const QString code = run.mid(at).toString();
    QString why;
    std::optional<LearnerResult> result = DecodeResultCode(code, why);
    if (!result) {
      // The code's start and end are enough to find it in the file; it is plain ASCII.
      const QString shown =
          code.size() > 32 ? code.left(20) + QStringLiteral("…") + code.right(9) : code;
      read.notices.push_back({NoticeKind::BadCode, source, shown, why});
      continue;
    }
    // The source is set here once, so every result and notice names the file or paste it came
    // from.
    result->source = source;
    read.results.push_back(std::move(*result));
  }
  return read;
}
