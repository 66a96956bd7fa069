/*
 * Maps the worst severity to the word the teacher reads, "OK" when nothing was found; a value
 * outside the enum gives an empty string.
 */
#include "publish/check/status_text.h"

QString StatusText(std::optional<Severity> worst) {
  if (!worst) return QStringLiteral("OK");
  switch (*worst) {
    case Severity::Error:
      return QStringLiteral("エラー");
    case Severity::Warning:
      return QStringLiteral("警告");
    case Severity::Note:
      return QStringLiteral("注記");
  }
  return {};
}
