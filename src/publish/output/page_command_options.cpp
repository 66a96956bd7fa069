/*
 * Declares the practice page's three command-line flags and reads a parsed command line back into
 * PageOptions. The help texts are marked with QT_TRANSLATE_NOOP under the CommandHelp context, so
 * they can be translated where they are shown.
 */
#include "publish/output/page_command_options.h"

#include <QCoreApplication>

namespace {

// Each name once: the declaration and the parse both read it here.
const char kNoAnswer[] = "no-answer";
const char kNoHints[] = "no-hints";
const char kShuffle[] = "shuffle";

}  // namespace

std::vector<CommandOption> PageCommandOptions() {
  return {{{QLatin1String(kNoAnswer)},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp", "no button that shows the answer")},
          {{QLatin1String(kNoHints)}, nullptr, QT_TRANSLATE_NOOP("CommandHelp", "no hint button")},
          {{QLatin1String(kShuffle)},
           nullptr,
           QT_TRANSLATE_NOOP("CommandHelp",
                             "deal the choices in a new wrong order each time the page opens")}};
}

ParsedOutputOptions ParsePageOptions(const QCommandLineParser& parser) {
  ParsedOutputOptions parsed;
  PageOptions& page = parsed.options.page;
  // The two "no-" flags turn off buttons that are on by default, so leaving them out keeps the
  // buttons; shuffle stays off unless it is given.
  page.showAnswer = !parser.isSet(QLatin1String(kNoAnswer));
  page.hints = !parser.isSet(QLatin1String(kNoHints));
  page.shuffle = parser.isSet(QLatin1String(kShuffle));
  return parsed;
}
