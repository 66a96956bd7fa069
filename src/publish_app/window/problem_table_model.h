#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QSortFilterProxyModel>
#include <array>
#include <optional>

#include "publish/check/set_check.h"

// The problems of a checked set, one row each: number, English sentence
// (its readable start when very long), status (icon and word) and the
// rules found, in Japanese. The tooltip of a row holds its findings in
// full, with the rules' ASCII names; every text shows as plain text.
class ProblemTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { NumberColumn, EnglishColumn, StatusColumn, RulesColumn, ColumnCount };
  // The most serious severity of the row as an int (Severity), or -1.
  static constexpr int WorstRole = Qt::UserRole + 1;
  // What a column sorts by: the number, the English sentence, the status
  // from errors to none, the rules as shown.
  static constexpr int SortRole = Qt::UserRole + 2;
  // The rules column's ASCII names ("rebuild, few"), for scripts.
  static constexpr int RuleNamesRole = Qt::UserRole + 3;
  // The row's findings as plain lines ("[rebuild] ..."), the tooltip's text.
  static constexpr int FindingsRole = Qt::UserRole + 4;

  explicit ProblemTableModel(QObject* parent = nullptr);

  // The icons of the status column: error, warning, note, and no finding.
  void SetIcons(std::array<QIcon, 4> icons) { icons_ = std::move(icons); }
  // Shows `check` (which must outlive the model's use of it), or nothing.
  void SetCheck(const ::SetCheck* check);
  const ::SetCheck* Check() const { return check_; }
  bool Has(int row, Severity severity) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const ::SetCheck* check_ = nullptr;
  std::array<QIcon, 4> icons_;
};

// Which problems the table shows.
enum class ProblemFilter { All, Errors, Warnings, Notes, Clean };

// The filter's choices as the window offers them, in order.
struct ProblemFilterChoice {
  ProblemFilter filter;
  const char16_t* caption;
};
inline constexpr ProblemFilterChoice kProblemFilters[] = {
    {ProblemFilter::All, u"すべての問題"},        {ProblemFilter::Errors, u"エラーのある問題"},
    {ProblemFilter::Warnings, u"警告のある問題"}, {ProblemFilter::Notes, u"注記のある問題"},
    {ProblemFilter::Clean, u"指摘のない問題"},
};

// Keeps the rows of a ProblemTableModel that pass the filter, sorted by
// the column the teacher chose (by number to begin with).
class ProblemFilterModel : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit ProblemFilterModel(QObject* parent = nullptr);
  void SetFilter(ProblemFilter filter);
  ProblemFilter Filter() const { return filter_; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  ProblemFilter filter_ = ProblemFilter::All;
};
