#pragma once

#include <QString>

// Why a results file, a code in it, or an attempt was left out of a tally.
// The command line says it in English, the window in Japanese.
enum class NoticeKind {
  TooLarge,      // the file is over the size bound
  Unreadable,    // the file could not be opened: detail = the system's reason
  NotJson,       // detail = the parser's error
  NotResults,    // valid JSON, but not a results file: detail = what is missing
  NewerVersion,  // detail = the version
  NoCodes,       // a text file with no results code in it
  BadCode,       // detail = the code's start; the checksum failed or it does not read
  OtherSet,      // detail = the results' set identity
  Replaced,  // an older attempt of the same learner: detail = the learner, other = the kept file
  UnknownProblem,  // detail = the problem number the set does not have
};

struct ResultsNotice {
  NoticeKind kind;
  QString source;  // the file
  QString detail;
  QString other;
};

QString NoticeEnglish(const ResultsNotice& notice);
QString NoticeJapanese(const ResultsNotice& notice);
