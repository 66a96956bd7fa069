#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "publish/check/checked_file.h"
#include "publish/output/output_options.h"
#include "publish/output/output_plan.h"
#include "publish/results/results_notice.h"
#include "publish/run/output_table.h"

// One output of a set, the same for the command line and the window:
// refuse a file that may not be written, read and check the set, plan the
// output, tell the plan's notices, write the file safely. Each surface only
// words the result its own way.

// Where a run ended.
enum class OutputStop {
  Written,           // the output is whole on disk
  Refused,           // the output may not be written there (`failure` says why)
  Unreadable,        // the set could not be read (`failure` says why)
  BadProblemList,    // --problems names no problems of the set (`failure`: the usage error)
  NothingToPublish,  // no problem the output can take; nothing written
  TooLarge,          // the output cannot hold the plan (`failure` says why); nothing written
  WriteFailed,       // `failure`: the message; the old output, if any, is as it was
  NothingRead,       // nothing of the files after the set could be used; nothing written
};

struct OutputRunResult {
  OutputStop stop = OutputStop::Written;
  QString failure;
  std::int32_t written = 0;   // problems (the table: rows; the tally: learners) written
  std::int32_t leftOut = 0;   // problems left out, stray lines counted as one
  std::int32_t problems = 0;  // the tally: the problems it holds
  // What was left out of the files after the set, each naming its file:
  // results of another set, damaged codes, older attempts.
  std::vector<ResultsNotice> readNotices;
  // The seed the worksheet's versions were dealt with, when chance chose
  // it: only with it are the same versions dealt again.
  std::optional<std::uint32_t> dealtSeed;
  bool Written() const { return stop == OutputStop::Written; }
  // Something was left out: the exit status says so.
  bool LeftSomethingOut() const { return leftOut > 0 || !readNotices.empty(); }
};

// The plan's notices, told once the plan is made and before anything is
// written (also when nothing will be): a large set's need not be held while
// the writer works.
using NoticeSink = std::function<void(const FindingList& notices)>;

// A set read, checked and planned for an output, with the row's own plan
// rules applied, and the files after the set read into it: what a print
// preview paints. `result` stops at Unreadable, BadProblemList,
// NothingToPublish or NothingRead when it cannot go on.
struct PreparedOutput {
  std::unique_ptr<CheckedFile> file;
  OutputPlan plan;
  // Where the notices of the row's own rules begin in plan.notices: the
  // window shows the set's findings already, those of the options not.
  std::size_t optionNotices = 0;
  OutputRunResult result;
};
PreparedOutput PrepareOutput(const OutputType& type, const QString& input,
                             const OutputOptions& options);

// The whole run, `output` written from `input` (and the files after it,
// none of which it is written over either). The check's findings are
// let go before the writer starts (a large set's make up much of the peak)
// unless the row's writer shows them.
OutputRunResult RunOutputFile(const OutputType& type, const QString& input, const QString& output,
                              OutputOptions options, const NoticeSink& tell);
