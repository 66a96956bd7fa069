#include "publish/extra_word.h"

#include <QRegularExpression>

#include "platform/cp932.h"

std::int32_t LeaveOutCount(std::string_view japanese) {
  // Almost no sentence holds 語不要: its bytes are looked for first, and
  // only a sentence that has them is decoded and read.
  static const AnsiString kWords = cp932::FromUnicode(u"語不要");
  if (japanese.find(kWords) == std::string_view::npos) return 0;
  static const QRegularExpression kInstruction(
      QStringLiteral("[(（][ 　]*([12１２一二])[ 　]*語不要[ 　]*[)）]"));
  const QRegularExpressionMatch match = kInstruction.match(cp932::Decode(japanese));
  if (!match.hasMatch()) return 0;
  const QChar n = match.capturedView(1).front();
  return n == u'1' || n == u'１' || n == u'一' ? 1 : 2;
}
