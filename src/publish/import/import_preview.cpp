/*
 * Builds the rows of an import preview. The imported problems are written out as lines, read back
 * as a ProblemSet and checked like any set. The result is then merged with the import's own
 * findings, which are keyed by table row. Rows whose findings hold an error made no problem and
 * become left-out rows, placed by row number before the next problem. Other rows show the
 * problem's texts, its nonempty choices, both kinds of findings and a status from the worst
 * severity.
 */
#include "publish/import/import_preview.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <map>

#include "platform/cp932.h"
#include "problems/problem_layout.h"
#include "publish/check/set_check.h"
#include "publish/check/status_text.h"
#include "publish/set/problem_set.h"

namespace {

QString Text(std::string_view bytes) { return cp932::Decode(bytes); }

}  // namespace

std::vector<PreviewRow> PreviewOf(const TableImport& imported) {
  TStringList lines;
  lines.Add("");
  AppendProblems(lines, imported.problems);
  const ProblemSet set = ProblemSetFromLines(std::move(lines));
  const SetCheck check = CheckSet(set);

  // The import's own findings by row: errors of rows left out, warnings
  // of rows that made a problem.
  std::map<std::int32_t, std::vector<const Finding*>> byRow;
  // A std::map keeps rows in ascending order, which the in-order emission of left-out rows relies
  // on.
  for (const Finding& finding : imported.findings) byRow[finding.problem].push_back(&finding);

  std::vector<PreviewRow> rows;
  std::size_t next = 0;
  const auto addLeftOutBefore = [&](std::int32_t row) {
    for (auto it = byRow.begin(); it != byRow.end() && it->first < row;) {
      const bool leftOut = std::any_of(it->second.begin(), it->second.end(), [](const Finding* f) {
        return f->severity == Severity::Error;
      });
      if (leftOut) {
        PreviewRow preview;
        preview.row = it->first;
        preview.leftOut = true;
        preview.status = QStringLiteral("取り込めません");
        for (const Finding* f : it->second) preview.findings.push_back(*f);
        rows.push_back(std::move(preview));
        it = byRow.erase(it);
      } else {
        ++it;
      }
    }
  };
  for (const ImportedProblem& problem : imported.problems) {
    addLeftOutBefore(problem.row);
    // next steps through set.problems and the check's indices in step with imported.problems.
    const Problem& p = set.problems[next];
    PreviewRow preview;
    preview.row = problem.row;
    preview.japanese = Text(p.japanese());
    preview.english = Text(p.english());
    preview.start = Text(p.sentenceStart());
    preview.end = Text(p.sentenceEnd());
    QStringList choices;
    for (const std::string_view choice : p.choices())
      if (!choice.empty()) choices.append(Text(choice));
    preview.choices = choices.join(QStringLiteral(" / "));
    std::optional<Severity> worst = check.WorstOf(next);
    if (const auto own = byRow.find(problem.row); own != byRow.end()) {
      for (const Finding* f : own->second) {
        preview.findings.push_back(*f);
        // An import finding replaces worst when its Severity value is smaller.
        if (!worst || f->severity < *worst) worst = f->severity;
      }
      // Erased so that a later addLeftOutBefore does not emit this row again.
      byRow.erase(own);
    }
    for (const Finding& finding : check.FindingsOf(next)) preview.findings.push_back(finding);
    preview.status = StatusText(worst);
    rows.push_back(std::move(preview));
    ++next;
  }
  // The largest row number flushes the left-out rows that come after the last problem.
  addLeftOutBefore(std::numeric_limits<std::int32_t>::max());
  return rows;
}
