/*
 * Runs any command made from an output row and reports the result on the command line. RunOutput
 * reads the command line through the row, refuses a bad one as a usage error, and runs the output.
 * Notices and the problems left out go to standard error, and the count written goes to standard
 * output. StopLine turns a stop reason into the last line of a run that wrote nothing. A bad
 * problem list is reported as a usage error instead.
 */
#include "publish_app/cli/output_command.h"

#include <QCoreApplication>

#include "publish/run/output_command_line.h"
#include "publish/run/output_run.h"
#include "publish_app/cli/command_line.h"
#include "publish_app/cli/exit_status.h"
#include "publish_app/cli/terminal_text.h"

namespace {

// The line a run that wrote nothing ends with.
QString StopLine(const OutputRunResult& result, const QString& input, const QString& output) {
  // Five stops have their own message. The last three cases fall through to result.failure as it
  // stands.
  switch (result.stop) {
    case OutputStop::Refused:
      return QCoreApplication::translate("OutputCommand", "%1; not written").arg(result.failure);
    case OutputStop::Unreadable:
      return QCoreApplication::translate("CommandLine", "%1: cannot read: %2")
          .arg(input, result.failure);
    case OutputStop::NothingToPublish:
      return QCoreApplication::translate("OutputCommand",
                                         "%1: no problem to publish; %2 not written")
          .arg(input, output);
    case OutputStop::TooLarge:
      return QCoreApplication::translate("OutputCommand", "%1: %2; nothing was written")
          .arg(output, result.failure);
    case OutputStop::NothingRead:
      return QCoreApplication::translate("OutputCommand",
                                         "no results of %1 read; nothing was written")
          .arg(input);
    case OutputStop::BadProblemList:
    case OutputStop::WriteFailed:
    case OutputStop::Written:
      break;
  }
  return result.failure;
}

}  // namespace

int RunOutput(const Invocation& invocation) {
  // output is never null here: RunOutput is only the run of rows made by OutputCommand, which sets
  // it to the row.
  const OutputType& type = *invocation.command.output;
  QTextStream& err = invocation.err;
  const OutputCommandLine line = ReadOutputCommandLine(type, invocation.parser);
  if (line.error) return RefuseUsage(err, type.command, *line.error);
  // The callback prints each notice it is handed as one finding line, named after the input file.
  const OutputRunResult result =
      RunOutputFile(type, line.input, line.output, line.options, [&](const FindingList& notices) {
        for (const Finding& notice : notices) PrintLine(err, FindingLine(line.input, notice));
      });
  for (const ResultsNotice& notice : result.readNotices) PrintLine(err, NoticeEnglish(notice));
  // A bad problem list is treated as a command-line mistake, so it gets the usage form and the
  // --help hint rather than a stop line.
  if (result.stop == OutputStop::BadProblemList)
    return RefuseUsage(err, type.command, result.failure);
  if (!result.Written()) {
    PrintLine(err, CommandPrefix(type.command) + StopLine(result, line.input, line.output));
    return ExitNothingDone;
  }
  // The summary takes one of three forms, chosen by the row's flags: written and left out, written
  // plus the problem count, or just the count written.
  const QString written = CountOf(result.written, type.unit);
  PrintLine(invocation.out,
            type.countsLeftOut
                ? QCoreApplication::translate("OutputCommand", "%1: %2 written, %3 left out")
                      .arg(line.output, written, QString::number(result.leftOut))
            : type.countsProblems
                ? QCoreApplication::translate("OutputCommand", "%1: %2, %3")
                      .arg(line.output, written, CountOf(result.problems, "problem"))
                : line.output + QStringLiteral(": ") + written);
  // The seed is printed so that the same versions can be dealt again with --seed.
  if (result.dealtSeed)
    PrintLine(invocation.out,
              QCoreApplication::translate(
                  "OutputCommand", "versions dealt with seed %1: --seed %1 deals the same again")
                  .arg(*result.dealtSeed));
  // Anything left out makes the exit 1, otherwise 0.
  return result.LeftSomethingOut() ? ExitReported : ExitClean;
}
