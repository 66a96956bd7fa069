#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "publish/check/checked_file.h"
#include "publish/results/class_tally.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class RateChart;

// "結果を集計": the results files and pasted codes of one set, given as
// files or a folder, as the class table, a chart of each problem's rate
// right and a table of the problems (in the set's order or hardest first),
// the chosen problem's detail below, and an export of the table. Every
// learner's text is shown as plain text.
class ResultsWindow : public QWidget {
  Q_OBJECT
 public:
  ResultsWindow(const QString& setPath, QWidget* parent = nullptr);
  ~ResultsWindow() override;

  // Adds files or folders and tallies everything given so far again.
  void AddPaths(const QStringList& paths);
  void ChooseFiles();
  void ChooseFolder();
  // Writes the table (.xlsx or .csv by the name); the failure, or nothing.
  std::optional<QString> ExportTo(const QString& path);
  void ChooseAndExport();
  void SetHardestFirst(bool hardest);
  // Shows the problem in row `row` of the problem table.
  void ShowProblem(int row);

  const ClassTally& Tally() const { return tally_; }
  QTableView* ClassTable() const { return classTable_; }
  QTableView* ProblemTable() const { return problemTable_; }
  RateChart* Chart() const { return chart_; }
  QString DetailText() const;
  QString NoticeText() const;

  using DialogRunner = std::function<int(QFileDialog&)>;
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

 private:
  void Retally();
  void ShowTally();
  void ShowProblems();
  int RunDialog(QFileDialog& dialog);

  QString setPath_;
  std::unique_ptr<CheckedFile> set_;
  QString setHash_;
  QString setFailure_;
  QStringList paths_;
  ClassTally tally_;
  std::vector<std::size_t> problemOrder_;  // tally_.problems shown in this order
  bool hardestFirst_ = false;
  QLabel* heading_ = nullptr;
  QPlainTextEdit* notices_ = nullptr;
  QTableView* classTable_ = nullptr;
  QStandardItemModel* classModel_ = nullptr;
  QTableView* problemTable_ = nullptr;
  QStandardItemModel* problemModel_ = nullptr;
  RateChart* chart_ = nullptr;
  QCheckBox* hardest_ = nullptr;
  QLabel* detail_ = nullptr;
  QPushButton* export_ = nullptr;
  DialogRunner runDialog_;
};

class QPushButton;
// The "結果を集計" button of the companion window: opens a ResultsWindow
// on the set `setPath()` names when it is pressed.
QPushButton* MakeResultsButton(QWidget* parent, std::function<QString()> setPath,
                               std::function<ResultsWindow::DialogRunner()> runner);
