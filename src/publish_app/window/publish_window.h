#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "publish/check/checked_file.h"
#include "publish/output/problem_choice.h"
#include "publish_app/window/problem_table_model.h"
#include "publish_app/window/set_file_watcher.h"

class QComboBox;
class QFileDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

// The companion window: a checked problem set as a table of problems, the
// selected problem as a learner sees it with its recovered answer below,
// checked again whenever the file changes on disk. It never writes the
// problem file.
class PublishWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit PublishWindow(QWidget* parent = nullptr);
  ~PublishWindow() override;

  // Reads and checks the file and starts watching it.
  void OpenSet(const QString& path);
  // The open command: Qt's own file dialog, then OpenSet.
  void ChooseAndOpen();
  // Reads and checks the open file again, keeping the selected problem.
  void Recheck();

  const CheckedFile* Loaded() const { return file_.get(); }
  QTableView* Table() const { return table_; }
  // The problems the outputs take: the rows selected when there are two or
  // more; none (the whole set) for one row, as the table always has one
  // selected to show.
  ProblemChoice Chosen() const;
  ProblemFilterModel* Filtered() const { return filtered_; }

  // Tests answer the open dialog here; the default runs it modally.
  void SetDialogRunner(std::function<int(QFileDialog&)> runner) { runDialog_ = std::move(runner); }

 signals:
  // After every read and check, the first one included.
  void checked();

 private:
  void BuildControls();
  void ShowCheck(int selectNumber);
  void ShowSelected();
  void CopySelectedRows();
  void ShowChosen();

  std::unique_ptr<CheckedFile> file_;
  SetFileWatcher watcher_;
  ProblemTableModel* model_ = nullptr;
  ProblemFilterModel* filtered_ = nullptr;
  QTableView* table_ = nullptr;
  QComboBox* filter_ = nullptr;
  QPushButton* recheck_ = nullptr;
  std::vector<QPushButton*> actionButtons_;
  QPushButton* results_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* setFindings_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* japanese_ = nullptr;
  QLabel* start_ = nullptr;
  QHBoxLayout* tiles_ = nullptr;
  QLabel* end_ = nullptr;
  QLabel* answer_ = nullptr;
  QLabel* findings_ = nullptr;
  QLabel* cut_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* chosen_ = nullptr;
  std::function<int(QFileDialog&)> runDialog_;
};
