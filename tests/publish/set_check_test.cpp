/*
 * Tests CheckSet, which turns a ProblemSet into findings (rule, severity, problem number and a
 * Japanese message) and records each problem's answer search. Problems are built as ProblemLines,
 * either directly or with SplitProblem, which applies an editor-style marking and a list of
 * shuffle draws. SetLines and SetOf then make a set in memory, and some tests also write the lines
 * to a file and load it to compare the two paths. Set-level findings carry problem 0 and problem
 * findings a 1-based number, while FindingsOf takes a 0-based index. Messages are compared in
 * Japanese, so initTestCase installs that language before any check runs.
 */
#include "publish/check/set_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "problem_fixture.h"
#include "publish_app/messages/message_language.h"

namespace {

// The rule names of one problem's findings, in the order the check reports them; the length is
// passed because a string_view need not end in NUL.
QStringList RulesOf(const SetCheck& check, std::size_t index) {
  QStringList rules;
  for (const Finding& finding : check.FindingsOf(index))
    rules.append(
        QString::fromLatin1(finding.rule.data(), static_cast<qsizetype>(finding.rule.size())));
  return rules;
}

// Only findings with problem 0, which belong to the whole set.
QStringList SetRules(const SetCheck& check) {
  QStringList rules;
  for (const Finding& finding : check.findings)
    if (finding.problem == 0) rules.append(QString::fromLatin1(finding.rule.data()));
  return rules;
}

// Returns the last finding with this rule and aborts the whole run when there is none.
const Finding& Only(const SetCheck& check, std::string_view rule) {
  const Finding* found = nullptr;
  for (const Finding& finding : check.findings)
    if (finding.rule == rule) found = &finding;
  if (found == nullptr) qFatal("no finding %s", rule.data());
  return *found;
}

// Converts text to code page 932 bytes, the form a problem file stores.
std::string Cp932(QStringView text) { return cp932::FromUnicode(text); }

// Default lines with the Japanese cleared, which the check reports only as "blank".
ProblemLines BlankLines() {
  ProblemLines p;
  p.japanese.clear();
  return p;
}

}  // namespace

class SetCheckTest : public QObject {
  Q_OBJECT
 private slots:
  // The texts read here are the Japanese the window shows.
  void initTestCase() { QVERIFY(InstallPublishJapanese()); }

  // Each marking split by the editor's own split, then checked: the rules
  // found for the problem, in the order the check reports them.
  void splitProblems_data() {
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("marking");
    // The shuffle draws SplitProblem takes when it fills the choice boxes.
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("says");
    const QByteArray boy("I am a boy.");
    const QByteArray worked("I / am / a / boy / .|");
    // clang-format off
    QTest::newRow("worked example, shuffled") << boy << worked << QList<int>{0, 3}
        << QStringList{} << QString();
    // Draws {3, 3} leave the choices in answer order, so only "unshuffled" is reported.
    QTest::newRow("left in answer order") << boy << worked << QList<int>{3, 3}
        << QStringList{"unshuffled"} << QString();
    // Split with no blanks, the pieces lose letters: the rebuild stops after "I", with choice 1
    // left as "m".
    QTest::newRow("no blanks: letters cut off") << QByteArray("I am a boy") << QByteArray("I/am/a/boy|")
        << QList<int>{1} << QStringList{"rebuild", "few"}
        << QString("組み立てられるのは「I」までで、その後の「am a boy」に合う選択肢も文末もありません（残りの選択肢: 1「m」）");
    QTest::newRow("no blanks, emptied choice first") << QByteArray("I am a boy") << QByteArray("I/am/a/boy|")
        << QList<int>{0} << QStringList{"rebuild", "few", "gap"} << QString("選択肢 1 が空なのに、その後の選択肢 2");
    // Ten pieces do not fit the seven choice boxes. The rebuild stops before "have read", and the
    // end holds " read".
    QTest::newRow("more than eight pieces") << QByteArray("It is one of the best books I have read")
        << QByteArray("It / is / one / of / the / best / books / I / have / read|")
        << QList<int>{8, 8, 8, 8, 8, 8, 8} << QStringList{"rebuild"}
        << QString("「It is one of the best books I」までで、その後の「have read」に合う文末がありません（文末は「 read」）");
    // With no "|", the text after the last "/" goes to no box, so no end matches "a boy".
    QTest::newRow("no |: the rest dropped") << QByteArray("I am a boy") << QByteArray("I / am / a boy")
        << QList<int>{} << QStringList{"rebuild", "few"} << QString("その後の「a boy」に合う文末がありません");
    QTest::newRow("| before /") << QByteArray("I am a boy x") << QByteArray("I am|a / boy / x")
        << QList<int>{} << QStringList{"rebuild", "few"} << QString("文頭「a 」が英文「I am a boy x」の始まりと合いません");
    QTest::newRow("// keeps the phrase") << QByteArray("I am very happy.") << QByteArray("I // am / very / happy / .|")
        << QList<int>{0, 0} << QStringList{} << QString();
    QTest::newRow("/| leaves no end") << QByteArray("I am a boy") << QByteArray("I / am / a boy /|")
        << QList<int>{0} << QStringList{} << QString();
    // "||" leaves a "|" in the start "| happy ", which no longer matches.
    QTest::newRow("|| starts the phrase") << QByteArray("I am happy.") << QByteArray("I am|| happy / .|")
        << QList<int>{} << QStringList{"rebuild", "few"} << QString("文頭「| happy 」");
    // The instruction text typed as a marking yields nothing that matches the English.
    QTest::newRow("instruction text split")
        << boy << QByteArray::fromStdString(Cp932(u" /を適当な位置に挿入して下さい。最後は | を入れます。"))
        << QList<int>{} << QStringList{"rebuild", "few"} << QString("英文の最初の「I am a boy.」に合う文末がありません");
    // A marking with no "/" gives zero choices, which is only "few"; the sentence itself still
    // rebuilds.
    QTest::newRow("no / at all") << boy << QByteArray("I am a boy.|") << QList<int>{}
        << QStringList{"few"} << QString("選択肢が 0 個しかありません");
    // With two phrases, a single draw decides between swapping them and leaving them in answer
    // order.
    QTest::newRow("two phrases, the one draw swaps") << boy << QByteArray("I / am / a boy / .|")
        << QList<int>{0} << QStringList{} << QString();
    QTest::newRow("two phrases, the one draw keeps") << boy << QByteArray("I / am / a boy / .|")
        << QList<int>{1} << QStringList{"unshuffled"} << QString();
    // The two "that" choices, 3 and 4, can trade places, so there are two answer orders.
    QTest::newRow("equal phrases") << QByteArray("I think that that is right.")
        << QByteArray("I / think / that / that / is / right / .|") << QList<int>{0, 0, 0, 0}
        << QStringList{"ambiguous"} << QString("答えの順が 2 通りあります: 選択肢 3, 4 は入れ替えても英文になります");
    // Blanks in the English are folded before matching, so extra blanks do not break the rebuild.
    QTest::newRow("blanks differ only") << QByteArray("  I am   a boy .") << worked << QList<int>{0, 3}
        << QStringList{} << QString();
    // Without English, the rebuild fails and the problem is also reported "empty".
    QTest::newRow("English left empty") << QByteArray() << worked << QList<int>{0, 3}
        << QStringList{"rebuild", "empty"} << QString("英文がないので");
    QTest::newRow("not split yet") << boy << QByteArray() << QList<int>{}
        << QStringList{"rebuild", "few"} << QString("選択肢も文頭も文末も空です");
    // clang-format on
  }
  // Each row goes through the whole path: split, write as set lines, check.
  void splitProblems() {
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, marking);
    QFETCH(QList<int>, draws);
    QFETCH(QStringList, rules);
    QFETCH(QString, says);
    const ProblemSet set =
        SetOf(SetLines({SplitProblem(english.toStdString(), marking.toStdString(), draws)}));
    const SetCheck check = CheckSet(set);
    // None of these rows may produce a set-level finding.
    QCOMPARE(SetRules(check), QStringList{});
    QCOMPARE(RulesOf(check, 0), rules);
    // Among these rows only "rebuild" is an error, so HasError matches it exactly.
    QCOMPARE(check.problems[0].HasError(), rules.contains(QStringLiteral("rebuild")));
    // Messages are joined and searched for a fragment, so one finding's text can be checked
    // without knowing its position.
    if (!says.isEmpty()) {
      QStringList messages;
      for (const Finding& finding : check.FindingsOf(0)) messages.append(finding.message);
      QVERIFY2(messages.join('\n').contains(says), qPrintable(messages.join('\n')));
    }
  }

  // One-extra-word and lower-case-start problems as a teacher makes them:
  // the editor's split, then the instruction typed into the Japanese
  // sentence, the extra choices into the empty boxes after the split's, and
  // for a lower-case start the sentence start moved, in lower case, into
  // the first empty box (`moved`). `extras`: the boxes (from 1) the first
  // right order leaves out.
  void extraWordAndLowerStart_data() {
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("marking");
    QTest::addColumn<QList<QByteArray>>("added");
    QTest::addColumn<QByteArray>("moved");
    QTest::addColumn<int>("leaveOut");
    QTest::addColumn<bool>("lowerStart");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QList<int>>("extras");
    QTest::addColumn<QString>("says");
    const QByteArray boy("I am a boy.");
    const QByteArray worked("I / am / a / boy / .|");
    // The extra choices put into empty boxes, each with a trailing blank like the split's own
    // pieces.
    const QList<QByteArray> an{"an "};
    const QList<QByteArray> anThe{"an ", "the "};
    const QString one = QStringLiteral("私は少年です。（1語不要）");
    const QString two = QStringLiteral("私は少年です。（2語不要）");
    // clang-format off
    QTest::newRow("one extra, right") << one << boy << worked << an << QByteArray() << 1 << false
        << QStringList{} << QList<int>{4} << QString();
    // The instruction is recognised with ASCII parentheses, full-width digits, kanji numerals and
    // inner blanks alike.
    QTest::newRow("(1語不要) ASCII parentheses") << QStringLiteral("私は少年です。(1語不要)") << boy << worked << an << QByteArray() << 1 << false
        << QStringList{} << QList<int>{4} << QString();
    QTest::newRow("（１語不要） full-width digit") << QStringLiteral("（１語不要）私は少年です。") << boy << worked << an << QByteArray() << 1 << false
        << QStringList{} << QList<int>{4} << QString();
    QTest::newRow("（一語不要） kanji") << QStringLiteral("私は少年です。（一語不要）") << boy << worked << an << QByteArray() << 1 << false
        << QStringList{} << QList<int>{4} << QString();
    QTest::newRow("（ 1 語不要 ） with blanks") << QStringLiteral("私は少年です。（ 1　語不要 ）") << boy << worked << an << QByteArray() << 1 << false
        << QStringList{} << QList<int>{4} << QString();
    // With two extras in boxes 4 and 5, both are left out and leaveOut is 2.
    QTest::newRow("N = 2, right") << two << boy << worked << anThe << QByteArray() << 2 << false
        << QStringList{} << QList<int>{4, 5} << QString();
    QTest::newRow("(二語不要)") << QStringLiteral("私は少年です。(二語不要）") << boy << worked << anThe << QByteArray() << 2 << false
        << QStringList{} << QList<int>{4, 5} << QString();
    QTest::newRow("（２語不要）") << QStringLiteral("私は少年です。（２語不要）") << boy << worked << anThe << QByteArray() << 2 << false
        << QStringList{} << QList<int>{4, 5} << QString();
    // The instruction asks for one word left out but two extras were added, so no order works.
    QTest::newRow("no order: one left out, two extra") << one << boy << worked << anThe << QByteArray() << 1 << false
        << QStringList{"rebuild"} << QList<int>{}
        << QString("和文に「（1語不要）」とありますが、どの 1 個を除いて並べても英文になりません。");
    QTest::newRow("no order: nothing is extra") << one << boy << worked << QList<QByteArray>{} << QByteArray() << 1 << false
        << QStringList{"rebuild"} << QList<int>{} << QString("どの 1 個を除いて並べても英文になりません。組み立てられるのは「I am a」までで、その後の「boy.」に合う文末がありません");
    // Leaving out boxes 1 and 2, or 4 and 5, both rebuild the sentence. That is two answers, and
    // the first order keeps the rest in answer order.
    QTest::newRow("two possible extras: two answers; the rest in answer order") << two << QByteArray("I play tennis every day.")
        << QByteArray("I / play / tennis / every day / .|") << QList<QByteArray>{"tennis every ", "day "} << QByteArray() << 2 << false
        << QStringList{"ambiguous", "unshuffled"} << QList<int>{1, 2}
        << QString("不要な 2 語が 1 通りに決まりません: 除いて英文になる組が 2 通りあります（選択肢 1「tennis 」、2「every day 」、4「tennis every 」、5「day 」のうちから）");
    // The extra "boy " equals box 4, so either copy can be left out; the first order leaves out
    // box 2.
    QTest::newRow("equal extra: the copies trade places") << one << boy << worked << QList<QByteArray>{"boy "} << QByteArray() << 1 << false
        << QStringList{"ambiguous"} << QList<int>{2}
        << QString("答えの順が 2 通りあります: 選択肢 2, 4 は入れ替えても英文になります");
    // With no instruction, leaveOut stays 0, the rebuild fails, and the message suggests writing
    // the instruction because dropping box 4 would work.
    QTest::newRow("instruction missing") << QStringLiteral("私は少年です。") << boy << worked << an << QByteArray() << 0 << false
        << QStringList{"rebuild"} << QList<int>{}
        << QString("（残りの選択肢: 4「an 」）。選択肢 4「an 」を除くと英文になります。和文に「（1語不要）」と書けば、1 語不要の問題になります");
    // The hint is given only when dropping exactly one choice would rebuild the sentence.
    QTest::newRow("instruction missing, two extra: no hint") << QStringLiteral("私は少年です。") << boy << worked << anThe << QByteArray() << 0 << false
        << QStringList{"rebuild"} << QList<int>{} << QString("その後の「.」に合う選択肢も文末もありません（残りの選択肢: 4「an 」、5「the 」）");
    // Other wording is not recognised as the instruction.
    QTest::newRow("other instruction text") << QStringLiteral("私は少年です。（不要な語が1つあります）") << boy << worked << an << QByteArray() << 0 << false
        << QStringList{"rebuild"} << QList<int>{} << QString("和文に「（1語不要）」と書けば");
    // The start "This" is moved, lower-cased, into box 4 and the start cleared; the check accepts
    // it and sets lowerStart.
    QTest::newRow("lower-case start") << QStringLiteral("これはペンです。") << QByteArray("This is a pen.")
        << QByteArray("This / is / a / pen / .|") << QList<QByteArray>{} << QByteArray("this ") << 0 << true
        << QStringList{} << QList<int>{} << QString();
    // The moved start takes box 4, so the extra "an " goes to box 5, and that is the one left out.
    QTest::newRow("lower-case start, one extra") << QStringLiteral("これはペンです。（1語不要）") << QByteArray("This is a pen.")
        << QByteArray("This / is / a / pen / .|") << QList<QByteArray>{"an "} << QByteArray("this ") << 1 << true
        << QStringList{} << QList<int>{5} << QString();
    // "thIs" differs from "This" by more than the first letter's case, so it is not taken as the
    // start.
    QTest::newRow("lower-case start, more than case differs") << QStringLiteral("これはペンです。") << QByteArray("This is a pen.")
        << QByteArray("This / is / a / pen / .|") << QList<QByteArray>{} << QByteArray("thIs ") << 0 << false
        << QStringList{"rebuild"} << QList<int>{} << QString();
    // clang-format on
  }
  void extraWordAndLowerStart() {
    QFETCH(QString, japanese);
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, marking);
    QFETCH(QList<QByteArray>, added);
    QFETCH(QByteArray, moved);
    QFETCH(int, leaveOut);
    QFETCH(bool, lowerStart);
    QFETCH(QStringList, rules);
    QFETCH(QList<int>, extras);
    QFETCH(QString, says);
    // Draws {0, 3} are fixed here; the rows vary only the added and moved boxes.
    ProblemLines p = SplitProblem(english.toStdString(), marking.toStdString(), {0, 3});
    p.japanese = Cp932(japanese);
    // Found again on each call, so successive additions fill successive empty boxes.
    const auto firstEmpty = [&] {
      return static_cast<std::size_t>(std::find(p.choices.begin(), p.choices.end(), std::string()) -
                                      p.choices.begin());
    };
    // The moved start goes in first, so extras land after it.
    if (!moved.isEmpty()) {
      p.choices[firstEmpty()] = moved.toStdString();
      p.sentenceStart.clear();
    }
    for (const QByteArray& extra : added) p.choices[firstEmpty()] = extra.toStdString();
    const SetCheck check = CheckSet(SetOf(SetLines({p})));
    const CheckedProblem& checked = check.problems[0];
    QCOMPARE(RulesOf(check, 0).join(' '), rules.join(' '));
    QCOMPARE(checked.answer.lowerStart, lowerStart);
    QCOMPARE(checked.answer.leaveOut, leaveOut);
    if (!says.isEmpty()) {
      QStringList messages;
      for (const Finding& finding : check.FindingsOf(0)) messages.append(finding.message);
      QVERIFY2(messages.join('\n').contains(says), qPrintable(messages.join('\n')));
    }
    // Left-out slots are checked only when there is no error, since they need a first right order.
    if (!checked.HasError()) {
      QList<int> left;
      // LeftOutChoices gives 0-based slots, and 1 is added to match the rows' box numbers.
      for (std::int32_t slot : LeftOutChoices(checked.answer, checked.answer.orders.front()))
        left.append(slot + 1);
      QCOMPARE(left, extras);
      // Every right order holds all but the extra choices.
      for (const ChoiceOrder& order : checked.answer.orders)
        QCOMPARE(order.size() + static_cast<std::size_t>(checked.answer.leaveOut),
                 checked.answer.filled.size());
    }
  }

  // A blank problem is not an error, but it is left out of what is published.
  void blankProblemCountsOnceAndIsNotPublished() {
    const SetCheck check = CheckSet(SetOf(SetLines({BlankLines()})));
    QCOMPARE(RulesOf(check, 0), QStringList{"blank"});
    QVERIFY(!check.problems[0].HasError());
    QVERIFY(!check.problems[0].Publishable());
  }

  // A missing Japanese sentence is only the "empty" finding; the problem can still be published.
  void missingJapaneseOrEnglish() {
    ProblemLines p = SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3});
    p.japanese.clear();
    const SetCheck check = CheckSet(SetOf(SetLines({p})));
    QCOMPARE(RulesOf(check, 0), QStringList{"empty"});
    QCOMPARE(check.findings[0].message, QStringLiteral("和文がありません"));
    QVERIFY(check.problems[0].Publishable());

    // Default lines hold Japanese but no English or choices, so there is nothing to rebuild and
    // too few choices.
    ProblemLines onlyJapanese{};
    const SetCheck alone = CheckSet(SetOf(SetLines({onlyJapanese})));
    QCOMPARE(RulesOf(alone, 0), (QStringList{"rebuild", "empty", "few"}));
    QVERIFY(alone.problems[0].HasError());
  }

  // Box 2 is empty between two filled boxes: a "gap", yet the answer is still found.
  void gapBetweenChoices() {
    ProblemLines p;
    p.english = "I am a boy.";
    p.sentenceStart = "I";
    p.choices = {"a boy", "", "am"};
    p.sentenceEnd = ".";
    const SetCheck check = CheckSet(SetOf(SetLines({p})));
    QCOMPARE(RulesOf(check, 0), QStringList{"gap"});
    QCOMPARE(Only(check, rule::Gap).message,
             QStringLiteral("選択肢 2 が空なのに、その後の選択肢 3 に文字があります"));
    // The one order is slot 2 ("am"), then slot 0 ("a boy"), 0-based, after the start "I".
    QCOMPARE(check.problems[0].answer.orders, (OrderList{{2, 0}}));
  }

  // Choices that read the same once blanks are set aside cannot be
  // shuffled, whatever their bytes; other choices left in answer order can.
  void choicesReadingTheSameAreNotUnshuffled_data() {
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("rules");
    // clang-format off
    QTest::newRow("a blank after") << QByteArray("that that") << QByteArray("that") << QByteArray("that ") << QStringList{"ambiguous"};
    QTest::newRow("a full-width blank before") << QByteArray("that that") << QByteArray("that") << QByteArray("\x81\x40that") << QStringList{"ambiguous"};
    QTest::newRow("blanks inside") << QByteArray("a b a b") << QByteArray("a  b") << QByteArray("a b") << QStringList{"ambiguous"};
    // Different words stored in answer order are "unshuffled".
    QTest::newRow("different words") << QByteArray("I am") << QByteArray("I") << QByteArray("am") << QStringList{"unshuffled"};
    // clang-format on
  }
  void choicesReadingTheSameAreNotUnshuffled() {
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, rules);
    ProblemLines p;
    p.japanese = Cp932(u"それはそれ");
    p.english = english.toStdString();
    p.choices = {first.toStdString(), second.toStdString()};
    const SetCheck check = CheckSet(SetOf(SetLines({p})));
    QCOMPARE(RulesOf(check, 0), rules);
  }

  // A choice of blanks alone would be an empty button that fits anywhere.
  void blankChoiceIsAnError_data() {
    QTest::addColumn<QByteArray>("blank");
    QTest::newRow("ASCII blanks") << QByteArray("   ");
    QTest::newRow("full-width blank") << QByteArray("\x81\x40");
  }
  void blankChoiceIsAnError() {
    QFETCH(QByteArray, blank);
    ProblemLines p;
    p.english = "I am a boy.";
    p.sentenceStart = "I";
    // The second choice holds only blanks, so it is choice 2 in the message.
    p.choices = {"a boy", blank.toStdString(), "am"};
    p.sentenceEnd = ".";
    const SetCheck check = CheckSet(SetOf(SetLines({p})));
    QVERIFY(RulesOf(check, 0).contains(QStringLiteral("blank-choice")));
    const Finding& finding = Only(check, rule::BlankChoice);
    QCOMPARE(finding.severity, Severity::Error);
    QVERIFY2(finding.message.startsWith(QStringLiteral("選択肢 2 は空白だけです")),
             qPrintable(finding.message));
    QVERIFY(check.problems[0].HasError());
    QVERIFY(!check.problems[0].Publishable());
  }

  // b's English folds to a's despite its extra blanks, and other's differs.
  void sameEnglishNamesTheFirstProblem() {
    const ProblemLines a = SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3});
    const ProblemLines b = SplitProblem("I am  a boy .", "I / am / a / boy / .|", {0, 3});
    const ProblemLines other = SplitProblem("You are a girl.", "You / are / a / girl / .|", {0, 3});
    const SetCheck check = CheckSet(SetOf(SetLines({a, other, b})));
    QCOMPARE(RulesOf(check, 0), QStringList{});
    // Only the later copy is reported; the first one has no finding.
    QCOMPARE(RulesOf(check, 2), QStringList{"duplicate"});
    const Finding& duplicate = Only(check, rule::Duplicate);
    // Index 2 is problem 3 in 1-based numbering, and the message names problem 1 and quotes b's
    // own text with its blanks.
    QCOMPARE(duplicate.problem, 3);
    QCOMPARE(duplicate.message, QStringLiteral("問題 1 と英文が同じです（「I am  a boy .」）"));
  }

  // Every copy of one sentence says the same, so a set of many copies
  // keeps one text for them all, not one for each problem.
  void copiesOfOneSentenceShareTheirMessage() {
    const ProblemLines a = SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3});
    // Three identical problems: copies 2 and 3 both point back to problem 1.
    const SetCheck check = CheckSet(SetOf(SetLines({a, a, a})));
    const Finding& second = *check.FindingsOf(1).begin();
    const Finding& third = *check.FindingsOf(2).begin();
    QCOMPARE(second.rule, rule::Duplicate);
    QCOMPARE(third.rule, rule::Duplicate);
    QCOMPARE(third.message, QStringLiteral("問題 1 と英文が同じです（「I am a boy.」）"));
    // Equal data pointers show that the two findings share one string buffer, not two equal
    // copies.
    QCOMPARE(second.message.constData(), third.message.constData());
  }

  void lineCounts_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("empty file") << 0 << 0 << QString("ファイルが空です（タイトルの行と 1 問 11 行が要ります）");
    QTest::newRow("title only") << 1 << 0 << QString("タイトルの行しかなく、問題がありません");
    // 5 lines are a title and 4 problem lines, 7 short of the 11 a problem needs.
    QTest::newRow("short first problem") << 5 << 0 << QString("行が 5 行しかなく、1 問分には 7 行足りません");
    // 26 lines are 1 + 2×11 = 23, so 3 lines remain, 8 short of a third problem.
    QTest::newRow("three stray lines") << 26 << 2
        << QString("行数 26 は 1 + 11×問題数 になっていません: 問題 2 の後に 3 行が余っています（1 問分には 8 行足りません）");
    // 13 lines are 1 + 11, so 1 line remains, 10 short of another problem.
    QTest::newRow("an empty line at the end") << 13 << 1
        << QString("行数 13 は 1 + 11×問題数 になっていません: 問題 1 の後に 1 行が余っています（1 問分には 10 行足りません）");
    // clang-format on
  }
  void lineCounts() {
    QFETCH(int, lines);
    QFETCH(int, problems);
    QFETCH(QString, message);
    // A file of the given number of empty lines, so only the count can be wrong.
    const SetCheck check =
        CheckSet(SetOf(std::vector<std::string>(static_cast<std::size_t>(lines))));
    QCOMPARE(check.problems.size(), static_cast<std::size_t>(problems));
    QCOMPARE(SetRules(check), QStringList{"lines"});
    QCOMPARE(check.findings[0].severity, Severity::Error);
    QCOMPARE(check.findings[0].message, message);
  }

  // The editor's reader ends the text at a NUL; the check names its line
  // instead of calling the lines after it stray.
  void nulEndsTheTextAtItsLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("problems");
    QByteArray problem;
    // Eleven "x" lines make one problem.
    for (int i = 0; i < 11; ++i) problem += "x\r\n";
    const QByteArray two = "title\r\n" + problem + problem;
    // clang-format off
    QTest::newRow("none") << two << 0 << 2;
    QTest::newRow("none, no last line end") << two.chopped(2) << 0 << 2;
    const QByteArray nul(1, '\0');
    QTest::newRow("inside problem 2's sixth line") << "title\r\n" + problem + "x\r\nx\r\nx\r\nx\r\nx\r\nab" + nul + "cd\r\n" + problem << 18 << 1;
    QTest::newRow("starting a line after CR LF") << "title\r\n" + problem + "x\r\n" + nul + problem << 14 << 1;
    QTest::newRow("starting a line after LF") << "title\n" + nul + "x\n" << 2 << 0;
    QTest::newRow("right after the whole set") << two + nul + problem << 24 << 2;
    QTest::newRow("first byte") << nul + two << 1 << 0;
    // clang-format on
  }
  void nulEndsTheTextAtItsLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, problems);
    QTemporaryDir folder;
    QFile file(folder.filePath("set.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // nulLine is the line of the first NUL, or 0 when the file has none.
    const ProblemSet set = LoadProblemSet(file.fileName().toStdString());
    QCOMPARE(set.nulLine, line);
    const SetCheck check = CheckSet(set);
    QCOMPARE(check.problems.size(), static_cast<std::size_t>(problems));
    if (line == 0) {
      QCOMPARE(SetRules(check), QStringList{});
      return;
    }
    QCOMPARE(SetRules(check), QStringList{"lines"});
    QCOMPARE(
        check.findings[0].message,
        QStringLiteral("ファイルの %1 行目にある NUL バイトでテキストが終わっています（エディタも"
                       "そこから先を読みません）。読めたのは %2 問です")
            .arg(line)
            .arg(problems));
  }

  void wellFormedSetHasNoSetFinding() {
    // Two default problems make the right line count, so nothing is reported for the set.
    QCOMPARE(SetRules(CheckSet(SetOf(SetLines({ProblemLines{}, ProblemLines{}})))), QStringList{});
  }

  void oddBytesSayWhereAndWhat() {
    ProblemLines p = SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3});
    p.japanese = "ab\xff\x82\xa0\x80";  // 0x82 0xA0 is あ
    p.choices[1] += "\x81";             // a lead byte with no trail byte
    const SetCheck check = CheckSet(SetOf(SetLines({p}, "\x80title")));
    QCOMPARE(SetRules(check), QStringList{"bytes"});
    QCOMPARE(check.findings[0].message,
             QStringLiteral(
                 "タイトルの 1 バイト目の 0x80 は Shift_JIS（コードページ 932）の文字ではありません"
                 "（ファイルの 1 行目）"));
    // The cut trail byte also spoils the answer.
    QCOMPARE(RulesOf(check, 0), (QStringList{"rebuild", "bytes", "bytes"}));
    const FindingRun run = check.FindingsOf(0);
    // The first finding is the rebuild, so the notes are the rest.
    const FindingRun notes{run.begin() + 1, run.end()};
    QCOMPARE(notes[0].severity, Severity::Note);
    QCOMPARE(notes[0].message,
             QStringLiteral(
                 "和文の 3 バイト目の 0xff は Shift_JIS（コードページ 932）の文字ではありません"
                 "（ファイルの 2 行目）。この欄にはほかに 1 個あります"));
    QVERIFY2(notes[1].message.startsWith(QStringLiteral("選択肢 2 の")),
             qPrintable(notes[1].message));
    QVERIFY(notes[1].message.contains(QStringLiteral("0x81")));
    QVERIFY(notes[1].message.contains(QStringLiteral("ファイルの 5 行目")));
  }

  // A set read from a file has its lines side by side in one buffer, and the
  // check then scans a problem's lines at once; lines held one by one are
  // scanned one by one. Both must find the same, byte for byte.
  void fileReadChecksAsLinesHeldApart_data() {
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
  }
  void fileReadChecksAsLinesHeldApart() {
    QFETCH(QByteArray, lineBreak);
    auto problem = [](std::string english, std::vector<std::string> choices, std::string end,
                      std::string start) {
      ProblemLines p;
      p.english = std::move(english);
      for (std::size_t k = 0; k < choices.size(); ++k) p.choices[k] = std::move(choices[k]);
      p.sentenceEnd = std::move(end);
      p.sentenceStart = std::move(start);
      return p;
    };
    // Each problem exercises one edge the buffer scan must treat the same as the per-line scan.
    std::vector<ProblemLines> problems = {
        problem("I am a boy.", {"a boy", "am"}, ".", "I"),
        problem("I am a boy.", {"a boy", "am\x81"}, ".", "I"),  // a lead byte ends a line
        problem("I am a boy.", {"a boy ", "am"}, ".", "I"),     // a blank ends a choice
        problem("I  am a boy .", {"a boy", "am"}, ".", "I"),    // blanks to fold
        problem("I am a boy.",
                {"a\x81\x40"
                 "boy",
                 "am"},
                ".", " I"),
        problem("I am \x82\xa0.", {"\x82\xa0", "am"}, ".", "I"),  // あ: not ASCII
        problem("I am a boy.", {"am", "a boy"}, ".", "I"),        // stored in answer order
        problem("", {"", "", "a"}, "", ""),
    };
    // An odd byte in problem 2's Japanese adds a bytes note next to its cut choice.
    problems[1].japanese += "\xff";
    const std::vector<std::string> lines = SetLines(problems);
    QByteArray bytes;
    for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + lineBreak;
    QTemporaryDir folder;
    QFile file(folder.filePath("set.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const ProblemSet read = LoadProblemSet(file.fileName().toStdString());
    const ProblemSet apart = SetOf(lines);
    const SetCheck fromFile = CheckSet(read);
    const SetCheck fromLines = CheckSet(apart);
    QCOMPARE(fromFile.findings.size(), fromLines.findings.size());
    // Problem 2 fails to rebuild, repeats problem 1's English, and has two odd bytes.
    QCOMPARE(RulesOf(fromFile, 1), (QStringList{"rebuild", "duplicate", "bytes", "bytes"}));
    for (std::size_t i = 0; i < fromFile.findings.size(); ++i) {
      const Finding& a = fromFile.findings[i];
      const Finding& b = fromLines.findings[i];
      QCOMPARE(a.problem, b.problem);
      QCOMPARE(a.rule, b.rule);
      QCOMPARE(a.message, b.message);
    }
    for (std::size_t i = 0; i < problems.size(); ++i) {
      const AnswerSearch& a = fromFile.problems[i].answer;
      const AnswerSearch& b = fromLines.problems[i].answer;
      // The answer search must agree too: target text, count of orders, the orders and the rebuilt
      // length.
      QCOMPARE(a.target.View(), b.target.View());
      QCOMPARE(a.orderCount, b.orderCount);
      QVERIFY(a.orders == b.orders);
      QCOMPARE(a.rebuiltBytes, b.rebuiltBytes);
    }
  }

  // Bytes are scanned sixteen ASCII bytes or two pairs at a time: an odd
  // byte is found, and counted, wherever it lies in a long line, in a file's
  // one buffer as in lines held apart.
  void oddByteFoundWhereverItLies() {
    struct Case {
      std::string japanese;
      std::size_t first;  // from 1
      unsigned value;
      std::size_t count;
    };
    const std::string a = "\x82\xa0";  // あ
    std::vector<Case> cases;
    // Shifts 0 to 40 move the odd byte across every position of the 16-byte blocks and both
    // alignments of the two-byte pairs.
    for (std::size_t shift = 0; shift <= 40; ++shift) {
      std::string pairs;
      for (std::size_t k = 0; k < shift / 2; ++k) pairs += a;
      const std::string odd = shift % 2 == 0 ? "" : "x";
      cases.push_back(
          {std::string(shift, 'a') + "\xff" + std::string(20, 'b'), shift + 1, 0xff, 1});
      // The pairs take 2×(shift/2) bytes and the "x" one more when shift is odd, so 0x80 is always
      // byte shift + 1.
      cases.push_back({pairs + odd + "\x80" + pairs + a + a, shift + 1, 0x80, 1});
      // A lead byte before a byte that cannot trail it, then a second odd byte.
      cases.push_back({pairs + odd + "\x81 " + a + a + a + "\xfd", shift + 1, 0x81, 2});
      // A lead byte at the end of the line.
      cases.push_back({odd + pairs + a + a + a + "\x82", shift + 7, 0x82, 1});
    }
    std::vector<ProblemLines> problems;
    for (const Case& c : cases) {
      ProblemLines p = SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3});
      p.japanese = c.japanese;
      problems.push_back(p);
    }
    const std::vector<std::string> lines = SetLines(problems);
    QByteArray bytes;
    for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + "\r\n";
    QTemporaryDir folder;
    QFile file(folder.filePath("set.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Both the file's single buffer and lines held apart must report the same notes.
    for (const ProblemSet& set : {LoadProblemSet(file.fileName().toStdString()), SetOf(lines)}) {
      const SetCheck check = CheckSet(set);
      for (std::size_t i = 0; i < cases.size(); ++i) {
        QStringList notes;
        for (const Finding& finding : check.FindingsOf(i))
          if (finding.rule == rule::Bytes) notes.append(finding.message);
        QString expected = QStringLiteral("和文の %1 バイト目の 0x%2 は")
                               .arg(cases[i].first)
                               .arg(cases[i].value, 2, 16, QLatin1Char('0'));
        QVERIFY2(notes.size() == 1 && notes[0].startsWith(expected),
                 qPrintable(QStringLiteral("case %1: %2").arg(i).arg(notes.join('\n'))));
        // A case with a second odd byte adds a count of one more; the others must not.
        QCOMPARE(notes[0].contains(QStringLiteral("ほかに 1 個")), cases[i].count == 2);
      }
    }
  }

  void hugeTextsAreCutInMessages() {
    ProblemLines p;
    p.english = std::string(3000, 'x') + " y";
    p.sentenceStart = std::string(3000, 'x');
    p.choices[0] = "z";
    // Two copies, so the duplicate message, which quotes the English, is also held to the limit.
    const SetCheck check = CheckSet(SetOf(SetLines({p, p})));
    for (const Finding& finding : check.findings)
      QVERIFY2(finding.message.size() < 400, qPrintable(finding.rule.data()));
    // The rebuilt part shows where it stops: its end.
    QVERIFY(
        Only(check, rule::Rebuild).message.contains(QStringLiteral("xxx」までで、その後の「y」")));
  }

  // good has no finding, cut fails to rebuild (an error) with "few" as a warning, and the blank
  // problem is a second warning.
  void worstSeverityAndCounts() {
    const ProblemLines good = SplitProblem("I am a boy.", "I / am / a / boy / .|", {0, 3});
    const ProblemLines cut = SplitProblem("I am a boy", "I/am/a/boy|", {1});
    const SetCheck check = CheckSet(SetOf(SetLines({good, cut, BlankLines()})));
    // WorstOf takes a 0-based index and is empty when a problem has no findings.
    QCOMPARE(check.WorstOf(0), std::nullopt);
    QCOMPARE(check.WorstOf(1), std::optional<Severity>(Severity::Error));
    QCOMPARE(check.WorstOf(2), std::optional<Severity>(Severity::Warning));
    QCOMPARE(check.Count(Severity::Error), 1);
    QCOMPARE(check.Count(Severity::Warning), 2);
    QCOMPARE(check.Count(Severity::Note), 0);
  }
};

QTEST_GUILESS_MAIN(SetCheckTest)
#include "set_check_test.moc"
