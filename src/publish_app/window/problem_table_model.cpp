/*
 * A Qt table model over a SetCheck it does not own, one row per checked problem, plus a filter
 * proxy that keeps rows by their findings' severities. Views must be detached with
 * SetCheck(nullptr) before the check goes away. data() answers the custom roles the same way for
 * any column, before the per-column display, sort, alignment and icon answers. The proxy sorts by
 * SortRole and asks the source model through Has and Check for its row tests.
 */
#include "publish_app/window/problem_table_model.h"

#include <QStringList>

#include "publish/check/rule_catalogue.h"
#include "publish/check/status_text.h"
#include "publish/common/shown_text.h"
#include "publish_app/window/plain_tooltip.h"
#include "publish_app/window/window_finding_text.h"

namespace {

// The rules of a row once each, in rule order, through `name`.
QString RuleList(FindingRun findings, QString (*name)(std::string_view), const QString& separator) {
  // The contains() check keeps each rule once, in the order its first finding appears.
  QStringList rules;
  for (const Finding& finding : findings) {
    const QString text = name(finding.rule);
    if (!rules.contains(text)) rules.append(text);
  }
  return rules.join(separator);
}

}  // namespace

ProblemTableModel::ProblemTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset tells views to drop every index before the pointer changes, so none of them reads the
// old check afterwards.
void ProblemTableModel::SetCheck(const ::SetCheck* check) {
  beginResetModel();
  check_ = check;
  endResetModel();
}

bool ProblemTableModel::Has(int row, Severity severity) const {
  // No check means no rows, so no row has any severity.
  if (check_ == nullptr) return false;
  for (const Finding& finding : check_->FindingsOf(static_cast<std::size_t>(row)))
    if (finding.severity == severity) return true;
  return false;
}

int ProblemTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() || check_ == nullptr ? 0 : static_cast<int>(check_->problems.size());
}

int ProblemTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemTableModel::data(const QModelIndex& index, int role) const {
  // Indexes that outlive a reset or point past the rows give an empty value.
  if (check_ == nullptr || !index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const CheckedProblem& checked = check_->problems[row];
  const std::optional<Severity> worst = check_->WorstOf(row);
  // -1 stands for a row with no finding.
  if (role == WorstRole) return worst ? static_cast<int>(*worst) : -1;
  // The tooltip and FindingsRole share one text; only the tooltip is escaped, and a row without
  // findings gets an empty tooltip, so none is shown.
  if (role == FindingsRole || role == Qt::ToolTipRole) {
    const QString text = WindowFindingTexts(check_->FindingsOf(row));
    return role == FindingsRole ? text : PlainToolTip(text);
  }
  // The ASCII rule names with ", " serve every column, while the rules column shows Japanese
  // captions joined by "、".
  if (role == RuleNamesRole)
    return RuleList(check_->FindingsOf(row), RuleName, QStringLiteral(", "));
  switch (index.column()) {
    case NumberColumn:
      // The number is returned as an int, so the proxy sorts it numerically rather than as text.
      if (role == Qt::DisplayRole || role == SortRole) return checked.problem->number;
      if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      break;
    case EnglishColumn:
      if (role == Qt::DisplayRole || role == SortRole)
        return ShownField(checked.problem->english()).text;
      break;
    case StatusColumn:
      if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return StatusText(worst);
      // The severities index their own icons, and 3 is past all three of them, so rows without
      // findings take the last icon and sort after every row that has one.
      if (role == SortRole) return worst ? static_cast<int>(*worst) : 3;
      if (role == Qt::DecorationRole) return icons_[worst ? static_cast<std::size_t>(*worst) : 3];
      break;
    case RulesColumn:
      if (role == Qt::DisplayRole || role == SortRole)
        return RuleList(check_->FindingsOf(row), RuleCaption, QStringLiteral("、"));
      break;
    default:
      break;
  }
  return {};
}

QVariant ProblemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only column headings get text; vertical and non-display requests get nothing.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case NumberColumn:
      return QStringLiteral("番号");
    case EnglishColumn:
      return QStringLiteral("英文");
    case StatusColumn:
      return QStringLiteral("状態");
    case RulesColumn:
      return QStringLiteral("指摘");
    default:
      return {};
  }
}

ProblemFilterModel::ProblemFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  // Sorting goes by SortRole, so numbers and statuses sort by value, not by their shown words.
  setSortRole(ProblemTableModel::SortRole);
}

void ProblemFilterModel::SetFilter(ProblemFilter filter) {
  filter_ = filter;
  // invalidateFilter() runs filterAcceptsRow again for every source row.
  invalidateFilter();
}

bool ProblemFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  const auto* model = qobject_cast<const ProblemTableModel*>(sourceModel());
  // With any other source model the proxy keeps every row.
  if (model == nullptr) return true;
  switch (filter_) {
    case ProblemFilter::All:
      return true;
    case ProblemFilter::Errors:
      return model->Has(sourceRow, Severity::Error);
    case ProblemFilter::Warnings:
      return model->Has(sourceRow, Severity::Warning);
    case ProblemFilter::Notes:
      return model->Has(sourceRow, Severity::Note);
    case ProblemFilter::Clean:
      // A source row exists only while a check is set, so Check() points at a check here.
      return model->Check()->FindingsOf(static_cast<std::size_t>(sourceRow)).empty();
  }
  // Reached only by a value outside the enum.
  return true;
}
