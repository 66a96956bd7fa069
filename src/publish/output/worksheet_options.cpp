/*
 * Turns worksheet options into the text a sheet prints: choice marks, the list of asked positions,
 * the instruction line and the points note. It also finds problems whose answer is too short for
 * an asked position. ChoiceLabel and ChoiceLabelsNamed both index the mark table by the
 * ChoiceLabels value, so the table's rows must stay in enum order.
 */
#include "publish/output/worksheet_options.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Seven marks per style, each a single UTF-16 unit read as a QChar; a row's first mark is also the
// style's name.
const char16_t* const kMarks[] = {u"1234567", u"abcdefg", u"ABCDEFG", u"アイウエオカキ",
                                  u"①②③④⑤⑥⑦"};

// The rule the findings of an impossible position carry.
constexpr std::string_view kAskRule = "ask";

}  // namespace

QString ChoiceLabel(ChoiceLabels labels, int index) {
  const auto style = static_cast<std::size_t>(labels);
  // An index outside 0 to 6 falls back to its number from 1, so index 7 gives "8" whatever the
  // style.
  if (index < 0 || index >= ChoiceLabelCount) return QString::number(index + 1);
  return QString(QChar(kMarks[style][index]));
}

std::optional<ChoiceLabels> ChoiceLabelsNamed(const QString& name) {
  // The name must equal a first mark exactly: "a" gives Lower and "A" gives Upper.
  for (std::size_t style = 0; style < std::size(kMarks); ++style)
    if (name == QString(QChar(kMarks[style][0]))) return static_cast<ChoiceLabels>(style);
  return std::nullopt;
}

std::optional<std::vector<int>> AskPositions(const QString& text) {
  std::vector<int> positions;
  // Empty text splits into one empty part, which fails toInt, so "" gives none rather than an
  // empty list.
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int position = part.trimmed().toInt(&ok);
    if (!ok || position < 1 || position > ChoiceLabelCount) return std::nullopt;
    if (std::find(positions.begin(), positions.end(), position) != positions.end())
      return std::nullopt;
    positions.push_back(position);
  }
  // Sorted so that ask.back() is the largest position, which AskBeyondAnswers relies on.
  std::sort(positions.begin(), positions.end());
  return positions;
}

QString AskedPositionsText(const std::vector<int>& ask) {
  QStringList parts;
  for (int position : ask) parts << QStringLiteral("%1番目").arg(position);
  return parts.join(QStringLiteral("と"));
}

namespace {

QString LayoutInstruction(const WorksheetOptions& options) {
  // Precedence: the teacher's text, then the ask wording, then cards, then the test layout; the
  // plain drill gets an empty line.
  if (options.instruction) return *options.instruction;
  if (!options.ask.empty())
    return QStringLiteral("日本文の意味を表すように（　）内の語句を並べかえたとき、") +
           AskedPositionsText(options.ask) + QStringLiteral("にくる語句の記号を答えなさい。");
  if (options.cards) return QStringLiteral("線にそって切り取り、日本文に合う英文に並べなさい。");
  if (options.layout == WorksheetLayout::Test)
    return QStringLiteral(
        "日本文の意味を表すように（　）内の語句を並べかえて、英文を解答用紙に書きなさい。");
  return QString();
}

}  // namespace

QString PointsNote(const WorksheetOptions& options) {
  return options.points > 0 ? QStringLiteral("（各 %1 点）").arg(options.points) : QString();
}

QString WorksheetInstruction(const WorksheetOptions& options, bool withPoints) {
  return LayoutInstruction(options) + (withPoints ? PointsNote(options) : QString());
}

int WorksheetTotal(const WorksheetOptions& options, std::size_t count) {
  // Ten problems at 2 points each give 20; with no points given, the same ten give 10.
  return static_cast<int>(count) * (options.points > 0 ? options.points : 1);
}

std::vector<Finding> AskBeyondAnswers(const std::vector<const CheckedProblem*>& problems,
                                      const std::vector<int>& ask) {
  std::vector<Finding> findings;
  if (ask.empty()) return findings;
  for (const CheckedProblem* checked : problems) {
    const AnswerSearch& answer = checked->answer;
    // Pieces are counted from the first right order, or from the stored choices when no order is
    // listed.
    const std::size_t pieces =
        answer.orders.empty() ? answer.filled.size() : answer.orders.front().size();
    // Only the largest asked position needs checking, because the list is sorted.
    if (static_cast<std::size_t>(ask.back()) <= pieces) continue;
    findings.push_back(
        {Severity::Error, kAskRule, checked->problem->number,
         QCoreApplication::translate("OutputPlan",
                                     "The answer has only %1 phrases, so place %2 cannot be asked")
             .arg(pieces)
             .arg(ask.back())});
  }
  return findings;
}

QString VersionLetter(int index) { return QString(QChar(u'A' + index)); }
