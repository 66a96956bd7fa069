/*
 * Declares the worksheet's command-line options and reads them back into a ParsedOutputOptions.
 * The declaration and the parse take every option name from the same constants, so renaming one
 * changes both together. The parse checks each value in a fixed order and returns at the first bad
 * one. When it does, the message is in `error` and the options are filled only as far as the parse
 * got, so a caller must look at the error before using them.
 */
#include "publish/output/worksheet_command_options.h"

#include <QCoreApplication>
#include <random>

namespace {

// Each name once: the declaration and the parse both read it here.
const char kKey[] = "key";
const char kLayout[] = "layout";
const char kAsk[] = "ask";
const char kLabels[] = "labels";
const char kInstruction[] = "instruction";
const char kVariants[] = "variants";
const char kShuffleProblems[] = "shuffle-problems";
const char kSeed[] = "seed";
const char kCards[] = "cards";
const char kSection[] = "section";
const char kPoints[] = "points";
const char kNameLine[] = "name-line";

}  // namespace

// Each entry gives the option's one long name, the name of its value (nullptr where the option is
// a flag) and its help text. QT_TRANSLATE_NOOP marks that help for translation under the
// CommandHelp context without translating it here.
std::vector<CommandOption> WorksheetCommandOptions() {
  const auto name = [](const char* text) { return QStringList{QLatin1String(text)}; };
  return {
      {name(kKey), nullptr, QT_TRANSLATE_NOOP("CommandHelp", "add the answer key after the sheet")},
      {name(kLayout), "NAME",
       QT_TRANSLATE_NOOP("CommandHelp",
                         "drill (the default) or test (many to a page, an answer sheet)")},
      {name(kAsk), "POSITIONS",
       QT_TRANSLATE_NOOP("CommandHelp", "ask the marks of the choices at these places, as 2,4")},
      {name(kLabels), "STYLE",
       QT_TRANSLATE_NOOP("CommandHelp",
                         "the choices' marks: 1, a, A, ア or ① (and on from there)")},
      {name(kInstruction), "TEXT",
       QT_TRANSLATE_NOOP("CommandHelp", "the instruction line instead of the layout's")},
      {name(kVariants), "N",
       QT_TRANSLATE_NOOP("CommandHelp", "versions A, B, ... (N of 2 to 4), each in another order")},
      {name(kShuffleProblems), nullptr,
       QT_TRANSLATE_NOOP("CommandHelp", "the problems in another order too")},
      {name(kSeed), "N", QT_TRANSLATE_NOOP("CommandHelp", "shuffle the same way every time")},
      {name(kCards), nullptr,
       QT_TRANSLATE_NOOP("CommandHelp", "word cards to cut out instead of the sheet")},
      {name(kSection), "TEXT",
       QT_TRANSLATE_NOOP("CommandHelp", "the heading of this part of the test (大問), as 1")},
      {name(kPoints), "N",
       QT_TRANSLATE_NOOP("CommandHelp",
                         "each problem's points, (各 N 点); the score box adds them up")},
      {name(kNameLine), nullptr,
       QT_TRANSLATE_NOOP("CommandHelp", "class, number and name on the question sheet too")},
  };
}

ParsedOutputOptions ParseWorksheetOptions(const QCommandLineParser& parser) {
  ParsedOutputOptions parsed;
  WorksheetOptions& options = parsed.options.worksheet;
  // The lambda returns a copy of `parsed` as it stands at the failure, with `error` set; callers
  // return it at once.
  const auto fail = [&](const QString& message) {
    parsed.error = message;
    return parsed;
  };
  const auto given = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
  const auto value = [&](const char* name) { return parser.value(QLatin1String(name)); };
  // The answer key sits on the shared output options, not on WorksheetOptions.
  parsed.options.withKey = given(kKey);
  // Only "test" and "drill" are accepted; "drill" keeps the default layout, and any other word
  // fails with the word quoted.
  if (given(kLayout)) {
    if (value(kLayout) == QLatin1String("test"))
      options.layout = WorksheetLayout::Test;
    else if (value(kLayout) != QLatin1String("drill"))
      return fail(QCoreApplication::translate("WorksheetCommandOptions",
                                              "unknown layout %1 (drill or test)")
                      .arg(value(kLayout)));
  }
  if (given(kAsk)) {
    // AskPositions accepts 1 to 7, each once, and sorts them: "4,2" becomes {2, 4}, while "2,2",
    // "0" or "2,,4" fail.
    const std::optional<std::vector<int>> positions = AskPositions(value(kAsk));
    if (!positions)
      return fail(QCoreApplication::translate(
                      "WorksheetCommandOptions",
                      "--ask takes positions 1 to 7 separated by commas, as 2,4, not %1")
                      .arg(value(kAsk)));
    options.ask = *positions;
  }
  if (given(kLabels)) {
    // A style is named by its first mark, so "ア" gives Katakana and "A" gives Upper.
    const std::optional<ChoiceLabels> labels = ChoiceLabelsNamed(value(kLabels));
    if (!labels)
      return fail(QCoreApplication::translate("WorksheetCommandOptions",
                                              "unknown labels %1 (1, a, A, ア or ①)")
                      .arg(value(kLabels)));
    options.labels = *labels;
    // Recorded separately from the value because the default Digits style and a chosen Digits
    // style must be told apart.
    options.labelsGiven = true;
  }
  if (given(kInstruction)) options.instruction = value(kInstruction);
  if (given(kVariants)) {
    bool ok = false;
    options.variants = value(kVariants).toInt(&ok);
    // The bounds are checked after the value is stored; "5", "1" or "two" all fail, and the stored
    // value is then not used because the parse returns.
    if (!ok || options.variants < 2 || options.variants > 4)
      return fail(
          QCoreApplication::translate("WorksheetCommandOptions", "--variants takes 2 to 4, not %1")
              .arg(value(kVariants)));
  }
  options.shuffleProblems = given(kShuffleProblems);
  // Recorded before the value is checked, so the caller knows whether the seed came from the user.
  parsed.options.seedChosen = given(kSeed);
  if (given(kSeed)) {
    bool ok = false;
    options.seed = value(kSeed).toUInt(&ok);
    if (!ok)
      return fail(
          QCoreApplication::translate("WorksheetCommandOptions", "--seed takes a number, not %1")
              .arg(value(kSeed)));
  } else {
    // With no --seed, a random_device draw gives a different shuffle each run while all versions
    // of one run share it.
    options.seed = std::random_device()();
  }
  options.cards = given(kCards);
  // This runs before --points is parsed, so --cards with any --points value, even a bad one,
  // reports the combination.
  if (options.cards && (given(kLayout) || given(kAsk) || given(kVariants) ||
                        options.shuffleProblems || given(kPoints)))
    return fail(QCoreApplication::translate(
        "WorksheetCommandOptions",
        "--cards takes none of --layout, --ask, --variants, --shuffle-problems, --points"));
  if (given(kSection)) {
    // Trimmed first, so a heading of only spaces counts as none and fails.
    options.section = value(kSection).trimmed();
    if (options.section.isEmpty())
      return fail(QCoreApplication::translate("WorksheetCommandOptions",
                                              "--section takes a heading, as 1"));
  }
  if (given(kPoints)) {
    bool ok = false;
    options.points = value(kPoints).toInt(&ok);
    // Given points must be 1 to 100; the 0 default, meaning no points printed, is reachable only
    // by leaving the option out.
    if (!ok || options.points < 1 || options.points > 100)
      return fail(
          QCoreApplication::translate("WorksheetCommandOptions", "--points takes 1 to 100, not %1")
              .arg(value(kPoints)));
  }
  options.nameLine = given(kNameLine);
  return parsed;
}
