#include "platform/error_text.h"

#include "platform/cp932.h"

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty()) return message;
  qsizetype lastLength = 1;
  if (message.size() >= 2 && message.back().isLowSurrogate() &&
      message.at(message.size() - 2).isHighSurrogate())
    lastLength = 2;
  const QStringView last = QStringView(message).right(lastLength);
  // A character outside code page 932 (it can only come from a path) is
  // never one of the ASCII marks at or below ".".
  const std::optional<AnsiString> bytes = cp932::Encode(last);
  const unsigned firstByte =
      bytes && !bytes->empty() ? static_cast<unsigned char>(bytes->front()) : 0xFFU;
  return firstByte > 0x2EU ? message + QLatin1Char('.') : message;
}
