/*
 * Makes text safe for a terminal by escaping C0 and C1 control characters, and builds the finding
 * and count lines the commands print through PrintLine.
 */
#include "publish_app/terminal_text.h"

namespace {

// Covers C0 controls, DEL and the C1 range 0x80–0x9F, so newline and tab are escaped too.
bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString TerminalSafe(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (!IsControl(code)) {
      safe += c;
    } else if (code < 0x80) {
      // Two lowercase hex digits: ESC (0x1B) becomes \x1b and a newline becomes \x0a.
      safe += QStringLiteral("\\x%1").arg(static_cast<int>(code), 2, 16, QLatin1Char('0'));
    } else {
      safe += QStringLiteral("\\u%1").arg(static_cast<int>(code), 4, 16, QLatin1Char('0'));
    }
  }
  return safe;
}

// The whole line is escaped, so an embedded newline cannot split one message into several.
void PrintLine(QTextStream& stream, const QString& line) { stream << TerminalSafe(line) << '\n'; }

QString FindingLine(const QString& file, const Finding& finding) {
  // Joined, not formatted: a file name may hold "%1".
  return file + QLatin1Char(':') + QString::number(finding.problem) + QStringLiteral(": ") +
         Latin1(SeverityName(finding.severity)) + QStringLiteral(": [") + Latin1(finding.rule) +
         QStringLiteral("] ") + finding.message;
}

QString CountOf(long long count, const char* noun) {
  // Plural only when count is not 1: "1 row", "3 rows", "0 rows".
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}
