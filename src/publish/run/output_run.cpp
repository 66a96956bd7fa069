/*
 * Runs one output of a set file. PrepareOutput loads and checks the set, applies any --problems
 * list, plans the output, lets the row reshape the plan, and lets it read the files after the set
 * into a tally; a print preview needs only this much. RunOutputFile adds refusal checks before
 * loading, hands the plan's notices to the caller, checks the row's size limit, frees the
 * findings, and writes through WriteOutputFile, filling the written count and the dealt seed from
 * the finished plan.
 */
#include "publish/run/output_run.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QFileInfo>

#include "publish/common/output_file.h"
#include "publish/results/class_tally.h"

namespace {

// Every count stays zero; only the stop and its message are set.
OutputRunResult Stopped(OutputStop stop, QString failure = {}) {
  OutputRunResult result;
  result.stop = stop;
  result.failure = std::move(failure);
  return result;
}

}  // namespace

PreparedOutput PrepareOutput(const OutputType& type, const QString& input,
                             const OutputOptions& options) {
  PreparedOutput prepared;
  // Only what the plan and the writer read: the other findings are for `check`.
  prepared.file = LoadCheckedFile(input, type.keep);
  const CheckedFile& file = *prepared.file;
  if (!file.Loaded()) {
    prepared.result = Stopped(OutputStop::Unreadable, file.failure);
    return prepared;
  }
  // The list from --problems replaces the chosen problems and is checked against the set's problem
  // count.
  ProblemChoice chosen = options.chosen;
  if (options.problemList) {
    ParsedProblemChoice parsed = ReadProblemChoice(
        *options.problemList, static_cast<std::int32_t>(file.check.problems.size()));
    if (parsed.error) {
      prepared.result = Stopped(OutputStop::BadProblemList, *parsed.error);
      return prepared;
    }
    chosen = std::move(parsed.choice);
  }
  OutputPlan& plan = prepared.plan;
  plan = PlanOutput(file.check, type.kind, file.set.get(), chosen);
  // Counted before the row's shape runs, so notices added by shape start at this index.
  prepared.optionNotices = plan.notices.size();
  if (type.shape != nullptr) type.shape(plan, options);
  OutputRunResult& result = prepared.result;
  result.leftOut = plan.leftOut;
  if (type.readAfterSet != nullptr) {
    if (std::optional<QString> failure = type.readAfterSet(plan, input, *file.set, options)) {
      result = Stopped(OutputStop::Unreadable, std::move(*failure));
      return prepared;
    }
    if (plan.tally) {
      result.readNotices = plan.tally->notices;
      result.problems = static_cast<std::int32_t>(plan.tally->problems.size());
      // A tally with no learners stops at NothingRead, but its notices are still copied so the
      // caller can say why each file was left out.
      if (plan.tally->learners.empty()) result.stop = OutputStop::NothingRead;
    }
  }
  // Checked last, so when both hold, NothingToPublish replaces NothingRead.
  if (type.needsProblems && plan.problems.empty()) result.stop = OutputStop::NothingToPublish;
  return prepared;
}

OutputRunResult RunOutputFile(const OutputType& type, const QString& input, const QString& output,
                              OutputOptions options, const NoticeSink& tell) {
  // Both the set and every extra file are checked against the output before anything is loaded.
  if (std::optional<QString> refusal = OutputRefusal(input, output))
    return Stopped(OutputStop::Refused, std::move(*refusal));
  for (const QString& file : options.extraFiles)
    if (std::optional<QString> refusal = OutputRefusal(file, output))
      return Stopped(OutputStop::Refused, std::move(*refusal));
  PreparedOutput prepared = PrepareOutput(type, input, options);
  OutputRunResult& result = prepared.result;
  // Only these two stops return before the notices are told; NothingToPublish and NothingRead
  // still tell them.
  if (result.stop == OutputStop::Unreadable || result.stop == OutputStop::BadProblemList)
    return result;
  OutputPlan& plan = prepared.plan;
  if (tell) tell(plan.notices);
  if (!result.Written()) return result;
  const ProblemSet& set = *prepared.file->set;
  // Both come from the actual paths here, replacing whatever the command line put in the options.
  options.setName = QFileInfo(input).completeBaseName();
  options.extension = QFileInfo(output).suffix().toLower();
  if (type.tooLarge != nullptr)
    if (std::optional<QString> tooLarge = type.tooLarge(plan, options, set))
      return Stopped(OutputStop::TooLarge, std::move(*tooLarge));
  // Runs only after the notices are told and the size check has passed, so the findings are no
  // longer read.
  if (type.keep != nullptr) {
    // Everything the findings had to say is said.
    FindingList().swap(plan.notices);
    prepared.file->check.DropFindings();
#if defined(__GLIBC__)
    // Their many small blocks would otherwise stay with the process, under
    // what the writer then takes.
    malloc_trim(0);
#endif
  }
  if (std::optional<QString> failure =
          WriteOutputFile(input, output, [&](QIODevice& device, QString& error) {
            return type.write(plan, options, set, device, error);
          })) {
    result.stop = OutputStop::WriteFailed;
    result.failure = std::move(*failure);
    return result;
  }
  // A tally counts learners; every other output counts problems.
  result.written = plan.tally ? static_cast<std::int32_t>(plan.tally->learners.size())
                              : static_cast<std::int32_t>(plan.problems.size());
  // Versions dealt by chance are dealt again only with their seed: the
  // sheets and keys of separate runs match with it.
  const WorksheetOptions& dealt = options.worksheet;
  // The seed is reported only when versions or shuffling were dealt and the seed was not given,
  // since a given seed is already known.
  if ((dealt.variants > 1 || dealt.shuffleProblems) && !options.seedChosen)
    result.dealtSeed = dealt.seed;
  return result;
}
