/*
 * Builds the detail pane's view of one checked problem: each field goes through a single Fields
 * object, which shortens long text with ShownField and records which fields were cut. AnswerText
 * then words the recovered answer from the check's search, searching that one problem again when
 * the check kept too few orders. The Fields note is read last, so it covers every field, the
 * answer included.
 */
#include "publish_app/window/problem_detail.h"

#include "publish/common/shown_text.h"
#include "publish_app/window/problem_table_model.h"
#include "publish_app/window/window_finding_text.h"

namespace {

// How many of the orders of an ambiguous problem the pane lists.
constexpr std::size_t kOrdersShown = 6;

// Box numbers in answer order, and those a one-extra-word problem leaves out.
QString OrderText(const AnswerSearch& answer, const ChoiceOrder& order) {
  QStringList numbers;
  // Slots are zero-based and boxes one-based; the order {2, 0, 1} reads "3 → 1 → 2".
  for (std::int32_t slot : order) numbers.append(QString::number(slot + 1));
  QString text = numbers.join(QStringLiteral(" → "));
  // Only a problem with words to leave out gets the "（不要 …）" part listing the unused boxes.
  if (answer.leaveOut == 0) return text;
  QStringList extras;
  for (std::int32_t slot : LeftOutChoices(answer, order)) extras.append(QString::number(slot + 1));
  return text + QStringLiteral("（不要 %1）").arg(extras.join(QStringLiteral(", ")));
}

// Gathers the names of the fields that are too long to show whole.
class Fields {
 public:
  QString Show(std::string_view bytes, const QString& name) {
    ShownText shown = ShownField(bytes);
    // A name is recorded once, in the order fields were first found cut.
    if (shown.cut && !cut_.contains(name)) cut_.append(name);
    return std::move(shown.text);
  }
  QString Note() const {
    if (cut_.isEmpty()) return {};
    return QStringLiteral("長すぎるため、先頭の %1 文字だけを表示している欄: %2")
        .arg(ShownCharacters)
        .arg(cut_.join(QStringLiteral("、")));
  }

 private:
  QStringList cut_;
};

QString AnswerText(const CheckedProblem& checked, Fields& fields) {
  const AnswerSearch& answer = checked.answer;
  // A blank problem is reported before the search results are looked at.
  if (checked.blank) return QStringLiteral("空の問題です。答えはありません。");
  if (answer.None()) return QStringLiteral("答えの順が見つかりません。");
  const QString sentence = fields.Show(answer.target, QStringLiteral("答え"));
  if (answer.Unique())
    return QStringLiteral("答え: %1\n選択肢の順: %2")
        .arg(sentence, OrderText(answer, answer.orders.front()));
  // The check keeps only the first few orders; one problem is searched
  // again for as many as the pane shows.
  const OrderList listed = answer.orders.size() >= kOrdersShown || answer.AllListed()
                               ? answer.orders
                               : FindAnswerOrders(*checked.problem, kOrdersShown).orders;
  // At most six orders are listed even when the check kept more; with orderCount 9, six orders are
  // shown followed by "…".
  QStringList orders;
  for (std::size_t i = 0; i < listed.size() && i < kOrdersShown; ++i)
    orders.append(OrderText(answer, listed[i]));
  // The ellipsis depends on the true count, not on how many orders were listed.
  if (answer.orderCount > kOrdersShown) orders.append(QStringLiteral("…"));
  return QStringLiteral("答え: %1\n選択肢の順（%2 通り）: %3")
      .arg(sentence)
      .arg(answer.orderCount)
      .arg(orders.join(QStringLiteral(" / ")));
}

}  // namespace

// at() throws std::out_of_range for an index past the checked problems.
ProblemDetail DescribeProblem(const SetCheck& check, std::size_t index) {
  const CheckedProblem& checked = check.problems.at(index);
  const Problem& problem = *checked.problem;
  ProblemDetail detail;
  Fields fields;
  detail.heading = QStringLiteral("問題 %1").arg(problem.number);
  detail.japanese = fields.Show(problem.japanese(), QStringLiteral("和文"));
  detail.sentenceStart = fields.Show(problem.sentenceStart(), QStringLiteral("文頭"));
  // Only the filled choice slots become tiles, numbered by box, in the order the answer search
  // lists them.
  for (std::int32_t slot : checked.answer.filled)
    detail.tiles.push_back({slot + 1, fields.Show(problem.choice(static_cast<std::size_t>(slot)),
                                                  QStringLiteral("選択肢 %1").arg(slot + 1))});
  detail.sentenceEnd = fields.Show(problem.sentenceEnd(), QStringLiteral("文末"));
  detail.answer = AnswerText(checked, fields);
  // Taken after the answer text, so a cut answer sentence is named too.
  detail.cut = fields.Note();
  for (const Finding& finding : check.FindingsOf(index))
    detail.findings.append(WindowFindingText(finding));
  return detail;
}
