/*
 * Turns a ResultsNotice into one line of text, in English for the command line and in Japanese for
 * the window, both switching on the same NoticeKind values. Every line opens with the notice's
 * source, and each kind fills its remaining slots from detail and, for Replaced only, from other.
 * Any NoticeKind added must get a case in both functions, or its notice falls through to the bare
 * source.
 */
#include "publish/results/results_notice.h"

#include "publish/results/results_file.h"

QString NoticeEnglish(const ResultsNotice& n) {
  switch (n.kind) {
    case NoticeKind::TooLarge:
      // Integer division of kResultsFileLimit: 4 * 1024 * 1024 / 1048576 gives 4, so a limit that
      // is not a whole number of megabytes would show rounded down.
      return QStringLiteral("%1: larger than %2 MB, not a results file of a page; left out")
          .arg(n.source)
          .arg(kResultsFileLimit / (1024 * 1024));
    case NoticeKind::Unreadable:
      return QStringLiteral("%1: cannot read: %2").arg(n.source, n.detail);
    case NoticeKind::NotJson:
      return QStringLiteral("%1: not a results file (the JSON does not read: %2); left out")
          .arg(n.source, n.detail);
    case NoticeKind::NotResults:
      return QStringLiteral("%1: not a results file (%2); left out").arg(n.source, n.detail);
    case NoticeKind::NewerVersion:
      return QStringLiteral(
                 "%1: results format version %2, newer than this program reads; left out")
          .arg(n.source, n.detail);
    case NoticeKind::NoCodes:
      return QStringLiteral("%1: no results file and no results code (QV1-...) in it; left out")
          .arg(n.source);
    case NoticeKind::BadCode:
      return QStringLiteral(
                 "%1: the results code %2 is damaged (its checksum or its text does not "
                 "match); left out")
          .arg(n.source, n.detail);
    case NoticeKind::OtherSet:
      return QStringLiteral("%1: results of another set (%2), not of this one; left out")
          .arg(n.source, n.detail);
    case NoticeKind::Replaced:
      // Three slots here: source is the older file left out, detail names the learner, and other
      // is the file whose attempt is kept.
      return QStringLiteral("%1: an older attempt of %2; the latest, from %3, is kept")
          .arg(n.source, n.detail, n.other);
    case NoticeKind::UnknownProblem:
      return QStringLiteral("%1: an answer to problem %2, which the set does not have; left out")
          .arg(n.source, n.detail);
  }
  // Reached only when kind holds a value outside the enumerators; with no default case, a kind
  // added to the enum but left out of the switch can be caught by a compiler's switch warning.
  return n.source;
}

// Takes the same fields, in the same slots, as NoticeEnglish, so a kind's detail and other must
// read correctly in both languages.
QString NoticeJapanese(const ResultsNotice& n) {
  switch (n.kind) {
    case NoticeKind::TooLarge:
      return QStringLiteral("%1: %2 MB を超えるため、結果ファイルではありません。読みませんでした")
          .arg(n.source)
          .arg(kResultsFileLimit / (1024 * 1024));
    case NoticeKind::Unreadable:
      return QStringLiteral("%1: 読めません (%2)").arg(n.source, n.detail);
    case NoticeKind::NotJson:
      return QStringLiteral("%1: 結果ファイルではありません (JSON が読めません: %2)")
          .arg(n.source, n.detail);
    case NoticeKind::NotResults:
      return QStringLiteral("%1: 結果ファイルではありません (%2)").arg(n.source, n.detail);
    case NoticeKind::NewerVersion:
      return QStringLiteral(
                 "%1: 結果ファイルの版 %2 はこのプログラムより新しいため、読みませんでした")
          .arg(n.source, n.detail);
    case NoticeKind::NoCodes:
      return QStringLiteral("%1: 結果ファイルでも、結果コード (QV1-…) を含むテキストでもありません")
          .arg(n.source);
    case NoticeKind::BadCode:
      return QStringLiteral("%1: 結果コード %2 は壊れています (検査符号が合いません)。除きました")
          .arg(n.source, n.detail);
    case NoticeKind::OtherSet:
      return QStringLiteral("%1: 別の問題集 (%2) の結果です。除きました").arg(n.source, n.detail);
    case NoticeKind::Replaced:
      return QStringLiteral("%1: %2 の古い解答です。最新の %3 を集計しました")
          .arg(n.source, n.detail, n.other);
    case NoticeKind::UnknownProblem:
      return QStringLiteral("%1: 問題集にない問題 %2 への解答です。除きました")
          .arg(n.source, n.detail);
  }
  return n.source;
}
