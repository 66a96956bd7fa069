// The page's options in its plan: shuffled, a problem stored in the answer
// order no longer gives it away, and one that no order can make wrong is
// named instead.

#include "publish/output/page_options.h"

#include <QTest>

#include "publish/output/output_plan.h"
#include "publish/output/practice_page.h"
#include "publish/set_builder.h"
#include "publish_app/messages/message_language.h"

Q_DECLARE_METATYPE(PageOptions)

namespace {

// 1 unique; 2 stored in the answer order (and two orders); 3 no order
// rebuilds it; 4 two equal choices, every order right; 5 a single choice.
ProblemSet OptionsSet() {
  return BuildSet(
      u"Options",
      {
          {u"兄は東京に住んでいる。",
           u"My brother lives in Tokyo.",
           {u"in Tokyo", u"lives"},
           u".",
           u"My brother"},
          {u"赤と赤", u"I like red and red.", {u"red", u"and", u"red"}, u".", u"I like"},
          {u"壊れた", u"This is broken.", {u"is", u"brokn"}, u".", u"This"},
          {u"ずっと", u"It goes on and on and on.", {u"and on", u"and on"}, u".", u"It goes on"},
          {u"ありがとう", u"Thank you.", {u"Thank you"}, u".", u""},
      });
}

QStringList Notices(const OutputPlan& plan) {
  QStringList lines;
  for (const Finding& n : plan.notices)
    lines << QStringLiteral("%1 %2 %3 %4")
                 .arg(n.problem)
                 .arg(QLatin1String(SeverityName(n.severity).data()), QLatin1String(n.rule.data()),
                      n.message);
  return lines;
}

PageOptions Options(bool showAnswer, bool hints, bool shuffle) {
  PageOptions options;
  options.showAnswer = showAnswer;
  options.hints = hints;
  options.shuffle = shuffle;
  return options;
}

const QString kGiveaway = QStringLiteral("（答えがわかる形で書き出します）");

}  // namespace

class PageOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  // The texts read here are the Japanese the window shows.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

  void notices_data() {
    QTest::addColumn<PageOptions>("options");
    QTest::addColumn<QStringList>("notices");
    const QString unshuffled =
        QStringLiteral("選択肢が答えの順のまま並んでいます（シャッフルされていません）");
    const QStringList unchanged{
        QStringLiteral(
            "2 warning ambiguous 正解の順が 2 通りあります。どの順も正解として書き出します"),
        QStringLiteral("2 warning unshuffled ") + unshuffled + kGiveaway,
        QStringLiteral("3 error rebuild "),
        QStringLiteral(
            "4 warning ambiguous 正解の順が 2 通りあります。どの順も正解として書き出します"),
        QStringLiteral(
            "5 warning few 選択肢が 1 個しかありません（並べ替えには 2 個以上要ります）") +
            kGiveaway,
    };
    QTest::newRow("defaults") << PageOptions{} << unchanged;
    QTest::newRow("no answer, no hints") << Options(false, false, false) << unchanged;
    QStringList shuffled = unchanged;
    shuffled.removeAt(1);
    // Equal choices are only ambiguous to the check; shuffled, they are named.
    shuffled.insert(3, QStringLiteral("4 warning unshuffled どの順に並べても正解になる選択肢です"
                                      "（並べ替えずに、答えがわかる形で書き出します）"));
    QTest::newRow("shuffle") << Options(true, true, true) << shuffled;
  }
  void notices() {
    QFETCH(PageOptions, options);
    QFETCH(QStringList, notices);
    const ProblemSet set = OptionsSet();
    const SetCheck check = CheckSet(set);
    OutputPlan plan = PlanOutput(check, OutputKind::Page);
    UsePageOptions(plan, options);
    QStringList got = Notices(plan);
    // The rebuild error's wording is the check's; only its place matters here.
    for (QString& line : got)
      if (line.startsWith(QStringLiteral("3 error rebuild ")))
        line = QStringLiteral("3 error rebuild ");
    QVERIFY2(got == notices, qPrintable(got.join(QLatin1Char('\n'))));
  }

  // The page tells its script the options and keeps the learner's progress
  // under a key of the set: its title and a hash of its sentences and options.
  void pageDataCarriesOptionsAndKey() {
    const ProblemSet set = OptionsSet();
    const SetCheck check = CheckSet(set);
    auto data = [&](const PageOptions& options, const ProblemSet& of) {
      OutputPlan plan = PlanOutput(check, OutputKind::Page);
      UsePageOptions(plan, options);
      std::string page;
      WritePracticePage(plan, options, of, [&](std::string_view piece) { page.append(piece); });
      // The settings follow the problems' data, before the data block ends.
      const std::size_t from = page.rfind(",\"key\":\"");
      const std::size_t to = page.find("}</script>", from);
      return QString::fromStdString(page.substr(from, to - from));
    };
    const QString plain = data({}, set);
    QVERIFY2(plain.startsWith(QStringLiteral(",\"key\":\"Options #")), qPrintable(plain));
    QCOMPARE(plain.size(), QStringLiteral(",\"key\":\"Options #\"").size() + 40);
    const QString all = data(Options(false, false, true), set);
    QVERIFY2(all.endsWith(QStringLiteral("\",\"noAnswer\":true,\"noHints\":true,\"shuffle\":true")),
             qPrintable(all));
    QVERIFY(all.left(plain.size()) != plain);  // another page, another store
    ProblemSet renamed = OptionsSet();
    renamed.title = "Other";
    QVERIFY(data({}, renamed)
                .startsWith(QStringLiteral(",\"key\":\"Other #") +
                            plain.mid(plain.indexOf(QLatin1Char('#')) + 1, 40)));
  }
};

QTEST_GUILESS_MAIN(PageOptionsTest)
#include "page_options_test.moc"
