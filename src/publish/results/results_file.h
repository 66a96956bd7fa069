#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "publish/results/results_notice.h"

// What one learner did in one attempt at a practice page, read from the
// results file the page saves or from a results code pasted into a text
// file. Every text is the learner's own and untrusted: it is kept as plain
// text, control characters replaced, cut to a length a table cell shows.

// One problem the learner checked at least once.
struct ProblemResult {
  std::int32_t number = 0;             // the problem's number in the set
  std::vector<std::int32_t> response;  // the first check's order, choice slots 1..7
  bool success = false;                // whether that first check was right
  std::int32_t tries = 0;
  std::int32_t hints = 0;
  double seconds = 0;
};

struct LearnerResult {
  QString source;   // the file it was read from
  QString setHash;  // the set's sha256 (64 hex), or its first 16 hex for a code
  QString className;
  QString number;
  QString name;
  QString attempt;
  QString saved;  // ISO 8601, as the page wrote it
  bool fromCode = false;
  std::vector<ProblemResult> problems;  // by number, each once
};

// What reading one or more files gave: the results, and a notice for each
// file or code that was left out, naming it and saying why.
struct ResultsRead {
  std::vector<LearnerResult> results;
  std::vector<ResultsNotice> notices;
};

// A results file is read whole up to this size and refused beyond it: a
// page's file for a set of a hundred problems is under 200 KB.
inline constexpr qint64 kResultsFileLimit = 4 * 1024 * 1024;
// The longest 組, 番, 名前 or attempt kept; longer ones are cut with "…".
inline constexpr qsizetype kLearnerFieldLimit = 100;

// Reads the bytes of one file: a results file (JSON) when it starts with
// "{", else a text that holds results codes among any other text.
ResultsRead ReadResultsBytes(const QByteArray& bytes, const QString& source);
// Reads a file, bounded by kResultsFileLimit.
ResultsRead ReadResultsFile(const QString& path);
// Reads each path; a folder gives its *.json and *.txt files, by name.
ResultsRead ReadResultsPaths(const QStringList& paths);

// A learner's text as a cell shows it: control characters (NUL, line breaks,
// tabs, ...) and lone surrogates made spaces or U+FFFD, cut to `limit`.
QString PlainField(const QString& text, qsizetype limit = kLearnerFieldLimit);

// Seconds from an ISO 8601 duration ("PT12.4S", "PT1M5S", "P1DT2H"); a
// negative value when it is none.
double DurationSeconds(const QString& text);
