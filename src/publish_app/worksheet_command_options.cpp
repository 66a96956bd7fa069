/*
 * Declares the worksheet command's layout options and turns a parsed command line into
 * WorksheetOptions. AddWorksheetOptions appends rows to the command table, and
 * ReadWorksheetOptions asks the same parser for those names, so the two lists must stay in step.
 * Reading stops at the first bad value or forbidden combination and returns it as the error. The
 * options are then filled only up to that point.
 */
#include "publish_app/worksheet_command_options.h"

#include <random>

void AddWorksheetOptions(std::vector<CommandOption>& options) {
  options.push_back({{QStringLiteral("layout")},
                     "NAME",
                     "drill (the default) or test (many to a page, an answer sheet)"});
  options.push_back({{QStringLiteral("ask")},
                     "POSITIONS",
                     "ask the marks of the choices at these places, as 2,4"});
  options.push_back({{QStringLiteral("labels")},
                     "STYLE",
                     "the choices' marks: 1, a, A, ア or ① (and on from there)"});
  options.push_back(
      {{QStringLiteral("instruction")}, "TEXT", "the instruction line instead of the layout's"});
  options.push_back({{QStringLiteral("variants")},
                     "N",
                     "versions A, B, ... (N of 2 to 4), each in another order"});
  options.push_back(
      {{QStringLiteral("shuffle-problems")}, nullptr, "the problems in another order too"});
  // Without --seed a fresh seed is drawn each run, so only a given seed repeats a deal.
  options.push_back({{QStringLiteral("seed")}, "N", "shuffle the same way every time"});
  options.push_back(
      {{QStringLiteral("cards")}, nullptr, "word cards to cut out instead of the sheet"});
  options.push_back(
      {{QStringLiteral("section")}, "TEXT", "the heading of this part of the test (大問), as 1"});
  options.push_back({{QStringLiteral("points")},
                     "N",
                     "each problem's points, (各 N 点); the score box adds them up"});
  options.push_back(
      {{QStringLiteral("name-line")}, nullptr, "class, number and name on the question sheet too"});
}

ParsedWorksheetOptions ReadWorksheetOptions(const QCommandLineParser& parser) {
  ParsedWorksheetOptions parsed;
  WorksheetOptions& options = parsed.options;
  // Every error path returns through fail, so the caller must check error before trusting options.
  const auto fail = [&](const QString& message) {
    parsed.error = message;
    return parsed;
  };
  const auto given = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
  const auto value = [&](const char* name) { return parser.value(QLatin1String(name)); };
  // Only test changes the layout; drill keeps the default and any other word is an error.
  if (given("layout")) {
    if (value("layout") == QLatin1String("test"))
      options.layout = WorksheetLayout::Test;
    else if (value("layout") != QLatin1String("drill"))
      return fail(QStringLiteral("unknown layout %1 (drill or test)").arg(value("layout")));
  }
  if (given("ask")) {
    const std::optional<std::vector<int>> positions = AskPositions(value("ask"));
    if (!positions)
      return fail(QStringLiteral("--ask takes positions 1 to 7 separated by commas, as 2,4, not %1")
                      .arg(value("ask")));
    options.ask = *positions;
  }
  if (given("labels")) {
    const std::optional<ChoiceLabels> labels = ChoiceLabelsNamed(value("labels"));
    if (!labels)
      return fail(QStringLiteral("unknown labels %1 (1, a, A, ア or ①)").arg(value("labels")));
    options.labels = *labels;
    // labelsGiven records that a style was asked for, even when it is the default one.
    options.labelsGiven = true;
  }
  if (given("instruction")) options.instruction = value("instruction");
  if (given("variants")) {
    bool ok = false;
    // When given, only 2 to 4 pass: both --variants 1 and --variants x fail here.
    options.variants = value("variants").toInt(&ok);
    if (!ok || options.variants < 2 || options.variants > 4)
      return fail(QStringLiteral("--variants takes 2 to 4, not %1").arg(value("variants")));
  }
  // Flags are assigned outright, so an absent flag sets false rather than keeping a prior value.
  options.shuffleProblems = given("shuffle-problems");
  if (given("seed")) {
    bool ok = false;
    options.seed = value("seed").toUInt(&ok);
    if (!ok) return fail(QStringLiteral("--seed takes a number, not %1").arg(value("seed")));
  } else {
    // A seed is always set: --seed 7 deals the same way every run, while no seed draws a new one
    // from random_device.
    options.seed = std::random_device()();
  }
  options.cards = given("cards");
  // Tested after shuffle-problems is read, since that flag enters the test; --section and
  // --name-line remain allowed with --cards.
  if (options.cards && (given("layout") || given("ask") || given("variants") ||
                        options.shuffleProblems || given("points")))
    return fail(QStringLiteral(
        "--cards takes none of --layout, --ask, --variants, --shuffle-problems, --points"));
  if (given("section")) {
    // Trimmed before the empty test, so --section with only spaces fails.
    options.section = value("section").trimmed();
    if (options.section.isEmpty()) return fail(QStringLiteral("--section takes a heading, as 1"));
  }
  if (given("points")) {
    bool ok = false;
    options.points = value("points").toInt(&ok);
    // Zero is refused here, so a points value read from the command line is at least 1.
    if (!ok || options.points < 1 || options.points > 100)
      return fail(QStringLiteral("--points takes 1 to 100, not %1").arg(value("points")));
  }
  options.nameLine = given("name-line");
  return parsed;
}
