#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "publish/results/results_file.h"
#include "publish/set/problem_set.h"

// A class's results of one set: one row per learner with a mark per
// problem, and per problem how the class did.

// How a learner did at a problem, as a teacher marks a paper: right at
// the first check (○), wrong at it (×), or not answered (—).
enum class Mark { Right, Wrong, None };

struct LearnerRow {
  QString className;
  QString number;
  QString name;
  std::int32_t score = 0;   // problems right at the first check
  double seconds = 0;       // the time of every problem answered, added up
  std::vector<Mark> marks;  // one per ClassTally::problems
  QString source;
};

struct WrongOrder {
  QString words;  // the choices in the learner's order, " / " between
  std::int32_t count = 0;
};

struct ProblemTally {
  std::int32_t number = 0;
  QString japanese;
  QString english;
  std::int32_t answered = 0;            // learners who checked it
  std::int32_t right = 0;               // of them, right at the first check
  std::int32_t hints = 0;               // hints used, all learners together
  std::int32_t hinted = 0;              // learners who used a hint
  std::vector<WrongOrder> wrongOrders;  // the most common first
  bool hard = false;  // under half right, or the class's lowest rate below all right

  double Rate() const { return answered > 0 ? static_cast<double>(right) / answered : 0; }
};

struct ClassTally {
  QString title;
  // The problems any learner answered, in the set's order.
  std::vector<ProblemTally> problems;
  // Sorted by 組, then 番 (numerically where both are numbers), then 名前.
  std::vector<LearnerRow> learners;
  std::vector<ResultsNotice> notices;
};

// The set's identity: SHA-256 of its file's bytes, 64 lowercase hex; nothing
// (and `error` set) when the file cannot be read.
std::optional<QString> SetFileHash(const QString& path, QString& error);

// Tallies the results read: those of another set are left out, one attempt
// is kept per learner (same 組, 番 and 名前; the latest saved; a learner
// who gave none of them is told apart by the attempt), and each left out
// is a notice beside those of the reading.
ClassTally TallyClass(const ProblemSet& set, const QString& setHash, ResultsRead read);

// "12分05秒", "1時間02分03秒".
QString DurationText(double seconds);
// The problem's indexes in `tally.problems`, hardest first (lowest rate,
// then most learners wrong, then problem order).
std::vector<std::size_t> HardestFirst(const ClassTally& tally);
