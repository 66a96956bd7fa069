// Every rule the check, the import and the outputs report is in the rule
// catalogue with the severity it is reported with, and every rule of the
// catalogue is one they report: fixtures that trigger each rule are run
// through the check, the import and the plans, and what they report is
// compared with the catalogue.

#include "publish/check/rule_catalogue.h"

#include <QTest>
#include <map>
#include <set>

#include "choices/random_source.h"
#include "platform/cp932.h"
#include "problem_fixture.h"
#include "publish/check/set_check.h"
#include "publish/import/csv_table.h"
#include "publish/import/table_import.h"
#include "publish/output/moodle_category.h"
#include "publish/output/output_plan.h"
#include "publish/output/worksheet_options.h"
#include "publish/output/worksheet_plan.h"

namespace {

QString Name(std::string_view rule) { return RuleName(rule); }

ProblemLines Problem(std::string english, std::vector<std::string> choices, std::string end = ".") {
  ProblemLines p;
  p.english = std::move(english);
  for (std::size_t k = 0; k < choices.size(); ++k) p.choices[k] = choices[k];
  p.sentenceEnd = std::move(end);
  return p;
}

// One problem or set for each rule of the check.
std::vector<std::vector<std::string>> CheckFixtures() {
  ProblemLines noJapanese = Problem("I am a boy.", {"boy", "I", "a", "am"});
  noJapanese.japanese.clear();
  ProblemLines gap = Problem("I am a boy.", {"am", "", "a boy", "I"});
  ProblemLines blank;
  blank.japanese.clear();
  std::vector<std::string> stray = SetLines({Problem("I am a boy.", {"boy", "I", "a", "am"})});
  stray.push_back("a stray line");
  return {
      stray,
      SetLines({Problem("I am a boy.", {"girl", "I", "a", "am"})}),             // rebuild
      SetLines({Problem("I am a boy.", {"boy", "I", "a", "am", "\x81\x40"})}),  // blank-choice
      SetLines({noJapanese}),                                                   // empty
      SetLines({Problem("Go.", {"Go"})}),                                       // few
      SetLines({gap}),                                                          // gap
      SetLines({Problem("I think that that is right.",
                        {"right", "that", "is", "I", "that", "think"})}),  // ambiguous
      SetLines({Problem("I am a boy.", {"I", "am", "a", "boy"})}),         // unshuffled
      SetLines({Problem("I am a boy.", {"boy", "I", "a", "am"}),
                Problem("I am a boy.", {"a", "boy", "am", "I"})}),               // duplicate
      SetLines({blank}),                                                         // blank
      SetLines({Problem("I am a boy.", {"boy", "I", "a", "am"})}, "\x80title"),  // bytes
  };
}

// One table for each rule of the import, as a spreadsheet saves it (UTF-8).
QList<QByteArray> ImportTables() {
  return {
      "和文,文頭\n私は少年です。,I\n",                                        // header
      QByteArray("私は少年です。,I am") + QByteArray(1, '\0') + " a boy.\n",  // nul
      "私は少年です。,I am a boy \xf0\x9f\x98\x80.\n",                        // cp932
      "私は少年です。,\n",                                                    // english
      "私は少年です。,I / a / b / c / d / e / f / g / h\n",                   // choices
      "和文,英文,文頭\n私は少年です。,I am a boy.,You\n",                     // marking
      "私は少年です。,\"I am\na boy.\"\n",                                    // line-break
      "それ,that / that\n",                                                   // unshuffled
  };
}

}  // namespace

class RuleCatalogueTest : public QObject {
  Q_OBJECT
 private slots:
  void namesAreUniqueAndCaptioned() {
    std::set<std::string_view> names;
    for (const RuleEntry& entry : RuleCatalogue()) {
      QVERIFY2(names.insert(entry.name).second, entry.name.data());
      QVERIFY(!entry.caption.empty());
      QVERIFY(!entry.help.empty());
      // Scripts filter on the name: lower-case ASCII words.
      for (const char c : entry.name) QVERIFY((c >= 'a' && c <= 'z') || c == '-' || isdigit(c));
    }
  }

  void everyReportedRuleIsCataloguedAndEveryRuleIsReported() {
    std::map<std::string_view, Severity> reported;
    const auto report = [&](const Finding& finding, RuleSource source) {
      const RuleEntry* entry = FindRule(finding.rule);
      QVERIFY2(entry != nullptr, qPrintable(Name(finding.rule)));
      reported.emplace(finding.rule, finding.severity);
      // The outputs pass on the check's rules, some of them as warnings of
      // a problem left out; a rule's own source reports its own severity.
      if (entry->source == source)
        QVERIFY2(entry->severity == finding.severity, qPrintable(Name(finding.rule)));
    };

    for (const std::vector<std::string>& lines : CheckFixtures()) {
      const ProblemSet set = SetOf(lines);
      const SetCheck check = CheckSet(set);
      for (const Finding& finding : check.findings) report(finding, RuleSource::Check);
      for (const OutputKind kind :
           {OutputKind::Page, OutputKind::Worksheet, OutputKind::Qti, OutputKind::Moodle}) {
        OutputPlan plan = PlanOutput(check, kind, &set);
        if (kind == OutputKind::Worksheet) {
          WorksheetOptions options;
          options.shuffleProblems = true;
          UseWorksheetOptions(plan, options);
        }
        for (const Finding& notice : plan.notices) report(notice, RuleSource::Output);
      }
    }
    for (const Finding& notice : MoodleCategoryNotices("top")) report(notice, RuleSource::Output);
    // A NUL byte ends a set too: "lines" again, with its own message.
    QVERIFY(CheckSet(SetOf({"title", std::string("\0", 1)})).findings.front().rule == rule::Lines);

    for (const QByteArray& bytes : ImportTables()) {
      ProgramRandom random;
      random.Seed(1);
      const CsvTable table = CsvTable::Read(bytes.toStdString(), std::nullopt);
      for (const Finding& finding : ImportTable(table, {}, random).findings)
        report(finding, RuleSource::Import);
    }
    ProgramRandom random;
    ImportOptions keepOrder;
    keepOrder.keepOrder = true;
    for (const Finding& finding :
         ImportTable(CsvTable::Read("和文,英文\nx,y\n", std::nullopt), keepOrder, random).findings)
      report(finding, RuleSource::Import);

    QStringList missing;
    for (const RuleEntry& entry : RuleCatalogue())
      if (!reported.contains(entry.name)) missing << Name(entry.name);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
  }

  // check --help lists the check's rules as it always has: severity, name,
  // help, the help's later lines under its first.
  void helpLines() {
    const std::string lines = RuleHelpLines(RuleSource::Check).toStdString();
    QVERIFY(lines.starts_with(
        "  error    lines       the file is not a title and 11 lines per problem,\n"
        "                       or a NUL byte ends its text early\n"
        "  error    rebuild     no order of the choices rebuilds the English sentence\n"
        "  error    blank-choice  a choice holds nothing but blanks\n"));
    QVERIFY(lines.ends_with("  note     bytes       bytes that are no code page 932 character\n"));
    QVERIFY(lines.find("header") == std::string::npos);
  }
};

QTEST_GUILESS_MAIN(RuleCatalogueTest)
#include "rule_catalogue_test.moc"
