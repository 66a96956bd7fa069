#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QSortFilterProxyModel>
#include <array>
#include <optional>

#include "publish/set_check.h"

// The problems of a checked set, one row each: number, English sentence,
// status (icon and word) and the rules found. The tooltip of a row holds
// its findings in full.
class ProblemTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { NumberColumn, EnglishColumn, StatusColumn, RulesColumn, ColumnCount };
  // The most serious severity of the row as an int (Severity), or -1.
  static constexpr int WorstRole = Qt::UserRole + 1;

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

// The status word of a problem whose worst finding is `worst`.
QString StatusText(std::optional<Severity> worst);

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

// Keeps the rows of a ProblemTableModel that pass the filter.
class ProblemFilterModel : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit ProblemFilterModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}
  void SetFilter(ProblemFilter filter);
  ProblemFilter Filter() const { return filter_; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  ProblemFilter filter_ = ProblemFilter::All;
};
