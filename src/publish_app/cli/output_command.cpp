#include "publish_app/cli/output_command.h"

#include "publish/run/output_command_line.h"
#include "publish/run/output_run.h"
#include "publish_app/cli/command_line.h"
#include "publish_app/cli/exit_status.h"
#include "publish_app/cli/terminal_text.h"

namespace {

// The line a run that wrote nothing ends with.
QString StopLine(const OutputRunResult& result, const QString& input, const QString& output) {
  switch (result.stop) {
    case OutputStop::Refused:
      return result.failure + QStringLiteral("; not written");
    case OutputStop::Unreadable:
      return input + QStringLiteral(": cannot read: ") + result.failure;
    case OutputStop::NothingToPublish:
      return input + QStringLiteral(": no problem to publish; ") + output +
             QStringLiteral(" not written");
    case OutputStop::TooLarge:
      return output + QStringLiteral(": ") + result.failure +
             QStringLiteral("; nothing was written");
    case OutputStop::NothingRead:
      return QStringLiteral("no results of ") + input +
             QStringLiteral(" read; nothing was written");
    case OutputStop::BadProblemList:
    case OutputStop::WriteFailed:
    case OutputStop::Written:
      break;
  }
  return result.failure;
}

}  // namespace

int RunOutput(const Invocation& invocation) {
  const OutputType& type = *invocation.command.output;
  QTextStream& err = invocation.err;
  const OutputCommandLine line = ReadOutputCommandLine(type, invocation.parser);
  if (line.error) return RefuseUsage(err, type.command, *line.error);
  const OutputRunResult result =
      RunOutputFile(type, line.input, line.output, line.options, [&](const FindingList& notices) {
        for (const Finding& notice : notices) PrintLine(err, FindingLine(line.input, notice));
      });
  for (const ResultsNotice& notice : result.readNotices) PrintLine(err, NoticeEnglish(notice));
  if (result.stop == OutputStop::BadProblemList)
    return RefuseUsage(err, type.command, result.failure);
  if (!result.Written()) {
    PrintLine(err, CommandPrefix(type.command) + StopLine(result, line.input, line.output));
    return ExitNothingDone;
  }
  const QString written = CountOf(result.written, type.unit);
  PrintLine(invocation.out,
            type.countsLeftOut
                ? line.output +
                      QStringLiteral(": %1 written, %2 left out").arg(written).arg(result.leftOut)
            : type.countsProblems
                ? line.output +
                      QStringLiteral(": %1, %2").arg(written, CountOf(result.problems, "problem"))
                : line.output + QStringLiteral(": ") + written);
  if (result.dealtSeed)
    PrintLine(invocation.out,
              QStringLiteral("versions dealt with seed %1: --seed %1 deals the same again")
                  .arg(*result.dealtSeed));
  return result.LeftSomethingOut() ? ExitReported : ExitClean;
}
