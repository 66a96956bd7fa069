#include "publish/extra_word.h"

#include <QRegularExpression>

#include "platform/cp932.h"

std::int32_t LeaveOutCount(std::string_view japanese) {
  // Most sentences hold no 語 at all: its bytes are looked for first, and
  // only a sentence that has them is decoded and read.
  static const AnsiString kWord = cp932::FromUnicode(u"語");
  if (japanese.find(kWord) == std::string_view::npos) return 0;
  static const QRegularExpression kInstruction(
      QStringLiteral("[(（][ 　]*([12１２一二])[ 　]*語[ 　]*不[ 　]*要[ 　]*[)）]"));
  const QRegularExpressionMatch match = kInstruction.match(cp932::Decode(japanese));
  if (!match.hasMatch()) return 0;
  const QChar n = match.capturedView(1).front();
  return n == u'1' || n == u'１' || n == u'一' ? 1 : 2;
}
