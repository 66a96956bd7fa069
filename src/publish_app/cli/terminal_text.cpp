#include "publish_app/cli/terminal_text.h"

#include <QCoreApplication>

namespace {

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString SeverityText(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return QCoreApplication::translate("FindingLine", "error");
    case Severity::Warning:
      return QCoreApplication::translate("FindingLine", "warning");
    case Severity::Note:
      return QCoreApplication::translate("FindingLine", "note");
  }
  return Latin1(SeverityName(severity));
}

// Each noun counted, with the count's text in the catalogue. English
// plurals are made in CountOf, as the English texts are the sources and
// have no catalogue of their own; another language translates the whole.
struct CountText {
  const char* noun;
  const char* text;
};
constexpr CountText kCounts[] = {
    {"file", QT_TRANSLATE_NOOP("CountOf", "%1 file")},
    {"problem", QT_TRANSLATE_NOOP("CountOf", "%1 problem")},
    {"error", QT_TRANSLATE_NOOP("CountOf", "%1 error")},
    {"warning", QT_TRANSLATE_NOOP("CountOf", "%1 warning")},
    {"note", QT_TRANSLATE_NOOP("CountOf", "%1 note")},
    {"row", QT_TRANSLATE_NOOP("CountOf", "%1 row")},
};

// East Asian wide and full-width characters. Not wcwidth(): it needs the
// locale's character data, which a shell under LANG=ja_JP.UTF-8 lacks where
// that locale is not generated.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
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
      safe += QStringLiteral("\\x%1").arg(static_cast<int>(code), 2, 16, QLatin1Char('0'));
    } else {
      safe += QStringLiteral("\\u%1").arg(static_cast<int>(code), 4, 16, QLatin1Char('0'));
    }
  }
  return safe;
}

void PrintLine(QTextStream& stream, const QString& line) { stream << TerminalSafe(line) << '\n'; }

QString FindingLine(const QString& file, const Finding& finding) {
  // Joined, not formatted: a file name may hold "%1".
  return file + QLatin1Char(':') + QString::number(finding.problem) + QStringLiteral(": ") +
         SeverityText(finding.severity) + QStringLiteral(": [") + Latin1(finding.rule) +
         QStringLiteral("] ") + finding.message;
}

QString CountOf(long long count, const char* noun) {
  for (const CountText& known : kCounts) {
    if (qstrcmp(known.noun, noun) != 0) continue;
    const QString translated = QCoreApplication::translate("CountOf", known.text);
    if (translated != QLatin1String(known.text)) return translated.arg(count);
  }
  return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}

qsizetype TerminalColumns(const QString& text) {
  qsizetype columns = 0;
  for (const char32_t c : text.toUcs4()) columns += IsWide(c) ? 2 : 1;
  return columns;
}
