/*
 * Runs an output command from the command line: it resolves the input and output paths, refuses
 * forbidden targets, loads and checks the set, plans which problems go out, then writes the file
 * and reports the counts. The steps keep an order: the refusal and the worksheet options are
 * checked before any read, the problem choice needs the loaded count, and notices are printed and
 * then freed before the writer runs. Each failure prints on the error stream and answers
 * ExitNothingDone. A written file answers ExitReported when any problem was left out, else
 * ExitClean.
 */
#include "publish_app/output_command.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "publish/checked_file.h"
#include "publish/output_file.h"
#include "publish/worksheet_plan.h"
#include "publish_app/exit_status.h"
#include "publish_app/problems_option.h"
#include "publish_app/terminal_text.h"
#include "publish_app/worksheet_command_options.h"

const char kOutputDetails[] =
    "Reads and checks FILE (never writes it), then writes the output. Every problem\n"
    "left out is named on standard error with the reason, as check names its findings:\n"
    "  FILE:PROBLEM: SEVERITY: [RULE] message\n"
    "and so is a problem written that gives its answer away. The old output stays\n"
    "until the new one is whole. An output is never written over FILE, through a\n"
    "symbolic link, or onto anything but a regular file. With --problems only the\n"
    "problems listed are taken; a printed sheet numbers them from (1) and notes the\n"
    "set's number of each where it differs.\n";

namespace {

// Each flag maps to one field. With no flags given, the page shows answers and hints and keeps the
// set's order.
PageOptions PageOptionsOf(const QCommandLineParser& parser) {
  PageOptions options;
  options.showAnswer = !parser.isSet(QStringLiteral("no-answer"));
  options.hints = !parser.isSet(QStringLiteral("no-hints"));
  options.shuffle = parser.isSet(QStringLiteral("shuffle"));
  return options;
}

}  // namespace

int RunOutput(const Invocation& invocation) {
  const OutputType& type = *invocation.command.output;
  QTextStream& err = invocation.err;
  const QString input = invocation.parser.positionalArguments().constFirst();
  const QString given = invocation.parser.value(QStringLiteral("output"));
  // Without -o the output takes this type's default path, which DefaultOutputPath derives from the
  // input.
  const QString output = given.isEmpty() ? DefaultOutputPath(input, type) : given;
  const QString prefix = QStringLiteral("quorvel-publish %1: ").arg(QLatin1String(type.command));

  if (const std::optional<QString> refusal = OutputRefusal(input, output)) {
    PrintLine(err, prefix + *refusal + QStringLiteral("; not written"));
    return ExitNothingDone;
  }
  ParsedWorksheetOptions worksheet;
  if (type.kind == OutputKind::Worksheet) {
    worksheet = ReadWorksheetOptions(invocation.parser);
    if (worksheet.error) {
      PrintLine(err, prefix + *worksheet.error);
      PrintLine(
          err, QStringLiteral("Try 'quorvel-publish %1 --help'.").arg(QLatin1String(type.command)));
      return ExitNothingDone;
    }
  }
  // Only what the plan reads: the other findings are for `check`.
  const std::unique_ptr<CheckedFile> file = LoadCheckedFile(input, PlanReads);
  if (!file->Loaded()) {
    PrintLine(err, prefix + input + QStringLiteral(": cannot read: ") + file->failure);
    return ExitNothingDone;
  }
  const std::optional<ProblemChoice> chosen =
      ReadProblemsOption(invocation, static_cast<std::int32_t>(file->check.problems.size()));
  if (!chosen) return ExitNothingDone;
  OutputPlan plan = PlanOutput(file->check, type.kind, file->set.get(), *chosen);
  // The key is included whenever --key is among the options given.
  plan.withKey = invocation.parser.optionNames().contains(QStringLiteral("key"));
  if (TakesPageOptions(type.kind)) UsePageOptions(plan, PageOptionsOf(invocation.parser));
  // Last, as it numbers the problems the plan keeps.
  if (type.kind == OutputKind::Worksheet) UseWorksheetOptions(plan, worksheet.options);
  for (const Finding& notice : plan.notices) PrintLine(err, FindingLine(input, notice));
  if (plan.problems.empty()) {
    PrintLine(err, prefix + input + QStringLiteral(": no problem to publish; ") + output +
                       QStringLiteral(" not written"));
    return ExitNothingDone;
  }
  // All the findings and notices are said: they go before the writer
  // builds what it holds, as a large set's make up much of the peak.
  FindingList().swap(plan.notices);
  file->check.DropFindings();
#if defined(__GLIBC__)
  // Their many small blocks would otherwise stay with the process, under
  // what the writer then takes.
  malloc_trim(0);
#endif
  // The writer runs after the notices are emptied, and its failure text is printed after the
  // command's prefix.
  const std::optional<QString> failure =
      WriteOutputFile(input, output, [&](QIODevice& device, QString& error) {
        return type.write(plan, *file->set, device, error);
      });
  if (failure) {
    PrintLine(err, prefix + *failure);
    return ExitNothingDone;
  }
  // The counts go to standard output, while the notices went to standard error.
  PrintLine(invocation.out,
            output + QStringLiteral(": %1 written, %2 left out")
                         .arg(CountOf(static_cast<long long>(plan.problems.size()), "problem"))
                         .arg(plan.leftOut));
  // Versions dealt by chance are dealt again only with their seed: the
  // sheets and keys of separate runs match with it.
  const WorksheetOptions& dealt = plan.worksheet;
  // This is said only when chance dealt something, that is more than one version or shuffled
  // problems, and no --seed was given.
  if (type.kind == OutputKind::Worksheet && (dealt.variants > 1 || dealt.shuffleProblems) &&
      !invocation.parser.isSet(QStringLiteral("seed")))
    PrintLine(invocation.out,
              QStringLiteral("versions dealt with seed %1: --seed %1 deals the same again")
                  .arg(dealt.seed));
  // A file written with problems left out still counts as written, but the exit status reports the
  // omissions.
  return plan.leftOut > 0 ? ExitReported : ExitClean;
}
