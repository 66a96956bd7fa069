/*
 * Checks the split of a marked sentence into a sentence start, a sentence end and up to seven
 * dealt choices, and the command that loads the English sentence for marking. Each test fills a
 * FakeFormView and runs the split with FixedDraws or the program's generator. It then compares the
 * boxes, the write log, the number of draws taken and the split box's text and visibility. The
 * byte helpers let data rows carry raw code page 932 bytes, embedded high bytes included.
 */
#include "choices/choice_builder.h"

#include <QtTest>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "problems/problem_layout.h"
#include "problems/problem_view.h"
#include "support/fake_form_view.h"
#include "support/fixed_draws.h"

namespace {

constexpr Box SentenceEndBox = SlotBox(SlotSentenceEnd);             // Edit11
constexpr Box SentenceStartBox = SlotBox(SlotSentenceStart);         // Edit12
// k counts from zero: ChoiceBox(0) is the first choice slot.
constexpr Box ChoiceBox(int k) { return SlotBox(SlotChoice1 + k); }  // Edit4 + k

// Copies exactly size() bytes, so high bytes and NULs pass through unchanged.
QByteArray Bytes(const AnsiString& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
AnsiString Ansi(const QByteArray& bytes) {
  return AnsiString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
QByteArray Cp932(QStringView text) { return Bytes(cp932::FromUnicode(text)); }

// Choices 1 to 7, the ones not given empty.
QByteArrayList Choices(QByteArrayList given = {}) {
  while (given.size() < ChoiceCount) given.append(QByteArray());
  // Padded to ChoiceCount so that a row names only its non-empty choices while every box is still
  // compared.
  return given;
}

// A window in which every problem box holds a text of its own, so that a
// box the split must not touch shows it.
FakeFormView WindowWithMarking(const AnsiString& marking) {
  FakeFormView view;
  // A distinct "old n" in each box makes any write the split must not make, or a write it leaves
  // out, show in the comparisons.
  for (int box = 1; box <= 12; ++box) view.texts[box] = "old " + std::to_string(box);
  view.texts[Box::Split] = marking;
  return view;
}

QByteArrayList ChoiceTexts(const FakeFormView& view) {
  QByteArrayList texts;
  // Reads every choice box, empty ones included, so a box the split failed to clear fails the
  // comparison.
  for (int k = 0; k < ChoiceCount; ++k) texts.append(Bytes(view.texts[ChoiceBox(k)]));
  return texts;
}

}  // namespace

class ChoiceBuilderTest : public QObject {
  Q_OBJECT
 private slots:
  // I·/·am·/·a·/·boy·/·.| with the draws 0 and 3.
  void workedExample() {
    const AnsiString marking = "I / am / a / boy / .|";
    QCOMPARE(marking.size(), std::size_t{21});
    FakeFormView view = WindowWithMarking(marking);
    view.visible[Box::Split] = true;
    FixedDraws draws({0, 3});

    // Three phrases give a modulus of 4. Draw 0 moves "am " from the front to the end, giving a,
    // boy, am. Draw 3 reads past the end: an empty entry is appended, then deleted again at index
    // 3, so the order stays a, boy, am.
    SplitIntoChoices(view, draws);

    QCOMPARE(draws.taken, std::size_t{2});
    QVERIFY(!draws.ranOut);
    QCOMPARE(view.texts[SentenceEndBox], AnsiString(" ."));
    QCOMPARE(view.texts[SentenceStartBox], AnsiString("I "));
    QCOMPARE(view.texts[4], AnsiString("a "));
    QCOMPARE(view.texts[5], AnsiString("boy "));
    QCOMPARE(view.texts[6], AnsiString("am "));
    for (int box = 7; box <= 10; ++box) QCOMPARE(view.texts[box], AnsiString());
    // The boxes are written in the order the text gives them, and nothing else.
    const std::vector<std::string> expectedLog{"set 11", "set 12", "set 4", "set 5", "set 6",
                                               "set 7",  "set 8",  "set 9", "set 10"};
    // Boxes 7 to 10 are written too, with empty text, so choices from a longer earlier split
    // cannot linger.
    QCOMPARE(view.log, expectedLog);
    for (int box = 1; box <= 3; ++box) QCOMPARE(view.texts[box], "old " + std::to_string(box));
    QCOMPARE(view.texts[Box::Split], marking);
    // The split leaves the split box's visibility as it found it.
    QVERIFY(view.visible[Box::Split]);

    // The marking is still there, so a second split deals the same phrases anew.
    FixedDraws again({3, 3});
    // Draws of 3 and 3 both read past the list, so the phrases keep their marked order.
    SplitIntoChoices(view, again);
    QCOMPARE(view.texts[SentenceEndBox], AnsiString(" ."));
    QCOMPARE(view.texts[SentenceStartBox], AnsiString("I "));
    QCOMPARE(ChoiceTexts(view), Choices({"am ", "a ", "boy "}));
  }

  void edgeCases_data() {
    QTest::addColumn<QByteArray>("marking");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QByteArray>("sentenceStart");
    QTest::addColumn<QByteArray>("sentenceEnd");
    QTest::addColumn<QByteArrayList>("choices");
    QTest::addColumn<bool>("endKept");

    const QList<int> none;
    QTest::newRow("empty") << QByteArray() << none << QByteArray() << QByteArray() << Choices()
                           << true;
    QTest::newRow("no delimiter") << QByteArray("I am a boy.") << none << QByteArray()
                                  << QByteArray() << Choices() << true;
    QTest::newRow("| only") << QByteArray("I am a boy.|") << none << QByteArray()
                            << QByteArray("I am a boy.") << Choices() << false;
    QTest::newRow("no |, rest dropped") << QByteArray("I / am / a boy") << none << QByteArray("I ")
                                        << QByteArray() << Choices({"am "}) << true;
    QTest::newRow("| before any /") << QByteArray("I am|a / boy / x") << none << QByteArray("a ")
                                    << QByteArray("I am") << Choices({"boy "}) << false;
    QTest::newRow("//") << QByteArray("a //b / c") << none << QByteArray("a ") << QByteArray()
                        << Choices({"b "}) << true;
    QTest::newRow("/|") << QByteArray("a /|") << none << QByteArray("a ") << QByteArray()
                        << Choices() << true;
    // Each choice loses its first byte after the "/". Here the piece after "|/" is "b ", which
    // becomes " " once that byte goes.
    QTest::newRow("|/") << QByteArray("a |/b /") << none << QByteArray() << QByteArray("a ")
                        << Choices({" "}) << false;
    QTest::newRow("||") << QByteArray("a ||b / c /") << none << QByteArray("|b ")
                        << QByteArray("a ") << Choices({"c "}) << false;
    // Without blanks the byte dropped is a letter: "am" becomes "m" and "a" becomes empty. Draw 0
    // then swaps those two.
    QTest::newRow("no blanks") << QByteArray("I/am/a/boy|") << QList<int>{0} << QByteArray("I")
                               << QByteArray("boy") << Choices({"", "m"}) << false;

    // n = 3: one step, modulus 3. The raw draws 3 and 2^31 - 1 tell the
    // modulus n from the list's length n - 1.
    const QByteArray two("S / A / B / end|");
    QTest::newRow("n=3 r=0") << two << QList<int>{0} << QByteArray("S ") << QByteArray(" end")
                             << Choices({"B ", "A "}) << false;
    QTest::newRow("n=3 r=0 from 3") << two << QList<int>{3} << QByteArray("S ")
                                    << QByteArray(" end") << Choices({"B ", "A "}) << false;
    QTest::newRow("n=3 r=1 from 2^31-1") << two << QList<int>{RandomSource::Max} << QByteArray("S ")
                                         << QByteArray(" end") << Choices({"A ", "B "}) << false;
    QTest::newRow("n=3 r=2") << two << QList<int>{2} << QByteArray("S ") << QByteArray(" end")
                             << Choices({"A ", "B "}) << false;

    // n = 9: seven steps each moving the first phrase to the end; the eighth
    // phrase after them is dropped.
    QTest::newRow("more than eight pieces")
        << QByteArray("s / a / b / c / d / e / f / g / h / z|") << QList<int>{0, 0, 0, 0, 0, 0, 0}
        << QByteArray("s ") << QByteArray(" z")
        << Choices({"h ", "a ", "b ", "c ", "d ", "e ", "f "}) << false;

    // Code page 932: a 0x7C after an odd run of lead bytes ends a character.
    QTest::newRow("ポ before |") << Cp932(u"ポ / a|") << none << Cp932(u"ポ ") << QByteArray(" a")
                                 << Choices() << false;
    QTest::newRow("ポ alone") << Cp932(u"ポ") << none << QByteArray() << QByteArray() << Choices()
                              << true;
    QTest::newRow("even lead run before |")
        << Cp932(u"＝|") << none << QByteArray() << Cp932(u"＝") << Choices() << false;
    QTest::newRow("odd lead run before 0x7C")
        << Cp932(u"＝ポ|") << none << QByteArray() << Cp932(u"＝ポ") << Choices() << false;
    QTest::newRow("lone lead byte before /") << QByteArray("\x81/ a|") << none << QByteArray()
                                             << QByteArray("\x81/ a") << Choices() << false;
    QTest::newRow("instruction text")
        << Cp932(u" /を適当な位置に挿入して下さい。最後は | を入れます。") << none
        << QByteArray(" ") << Cp932(u"を適当な位置に挿入して下さい。最後は ") << Choices() << false;

    QTest::newRow("several |, last wins")
        << QByteArray("a|b|") << none << QByteArray() << QByteArray("b") << Choices() << false;
    QTest::newRow("phrase after a |") << QByteArray("x / a|b / c|") << none << QByteArray("x ")
                                      << QByteArray(" c") << Choices({" "}) << false;
  }
  void edgeCases() {
    QFETCH(QByteArray, marking);
    QFETCH(QList<int>, draws);
    QFETCH(QByteArray, sentenceStart);
    QFETCH(QByteArray, sentenceEnd);
    QFETCH(QByteArrayList, choices);
    QFETCH(bool, endKept);

    FakeFormView view = WindowWithMarking(Ansi(marking));
    FixedDraws random(std::vector<std::int32_t>(draws.begin(), draws.end()));
    SplitIntoChoices(view, random);

    // The draws taken must equal the row's list exactly, so a split that drew more or fewer than
    // expected fails.
    QCOMPARE(random.taken, static_cast<std::size_t>(draws.size()));
    QVERIFY(!random.ranOut);
    QCOMPARE(Bytes(view.texts[SentenceStartBox]), sentenceStart);
    // endKept rows recognise no "|", so box 11 must still hold the text WindowWithMarking gave it.
    if (endKept)
      QCOMPARE(view.texts[SentenceEndBox], AnsiString("old 11"));
    else
      QCOMPARE(Bytes(view.texts[SentenceEndBox]), sentenceEnd);
    QCOMPARE(ChoiceTexts(view), choices);
    QCOMPARE(Bytes(view.texts[Box::Split]), marking);
    // The split never shows the split box here, even when it writes the boxes.
    QVERIFY(!view.visible[Box::Split]);
  }

  // Each recognised "|" is written over the sentence end as the scan meets it.
  void everySentenceEndIsWritten() {
    FixedDraws none;
    // SplitMarking returns each sentence end in scan order; the "b " start shows that a start is
    // taken again after a "|".
    const SplitResult result = SplitMarking("a|b / c|d|", none);
    QCOMPARE(result.sentenceEnds, (std::vector<AnsiString>{"a", " c", "d"}));
    QCOMPARE(result.sentenceStart, AnsiString("b "));

    FakeFormView view = WindowWithMarking("a|b|");
    SplitIntoChoices(view, none);
    // The log proves box 11 is written twice, before box 12, with the last end winning.
    QCOMPARE(view.log[0], std::string("set 11"));
    QCOMPARE(view.log[1], std::string("set 11"));
    QCOMPARE(view.log[2], std::string("set 12"));
    QCOMPARE(view.texts[SentenceEndBox], AnsiString("b"));
  }

  // Removing the first byte of ポン leaves its trail byte 0x7C and ン: the
  // box holds exactly those three bytes.
  void choiceCutInsideDoubleByteCharacter() {
    const AnsiString pon = cp932::FromUnicode(u"ポン");
    QCOMPARE(pon, AnsiString("\x83\x7C\x83\x93"));
    FakeFormView view = WindowWithMarking("a/" + pon + "/x|");
    FixedDraws none;
    SplitIntoChoices(view, none);
    QCOMPARE(view.texts[SentenceStartBox], AnsiString("a"));
    // Only the first byte is removed, even when it is a lead byte, so the box starts on a trail
    // byte.
    QCOMPARE(view.texts[4], AnsiString("\x7C\x83\x93"));
    QCOMPARE(view.texts[SentenceEndBox], AnsiString("x"));
  }

  // With the program's generator, every deal is an arrangement of the four
  // phrases, and each of them reaches each place.
  void realGeneratorDealsEveryPhraseEverywhere() {
    ProgramRandom random;
    // A fixed seed makes the 4000 rounds repeat exactly from run to run.
    random.Seed(20240611u);
    const std::vector<AnsiString> phrases{"p1 ", "p2 ", "p3 ", "p4 "};
    const std::set<AnsiString> expected(phrases.begin(), phrases.end());
    std::map<AnsiString, std::array<int, 4>> places;
    FakeFormView view = WindowWithMarking("S / p1 / p2 / p3 / p4 / end|");
    for (int round = 0; round < 4000; ++round) {
      SplitIntoChoices(view, random);
      QCOMPARE(view.texts[SentenceStartBox], AnsiString("S "));
      QCOMPARE(view.texts[SentenceEndBox], AnsiString(" end"));
      std::set<AnsiString> dealt;
      for (int k = 0; k < 4; ++k) {
        dealt.insert(view.texts[ChoiceBox(k)]);
        ++places[view.texts[ChoiceBox(k)]][static_cast<std::size_t>(k)];
      }
      // A set equal to the four phrases means no phrase was lost or doubled in a deal.
      QCOMPARE(dealt, expected);
      for (int k = 4; k < ChoiceCount; ++k) QCOMPARE(view.texts[ChoiceBox(k)], AnsiString());
    }
    // Each of the sixteen phrase-place pairs must occur in at least one round.
    for (const AnsiString& phrase : phrases)
      for (int k = 0; k < 4; ++k)
        QVERIFY2(places[phrase][static_cast<std::size_t>(k)] > 0,
                 (phrase + "never reached place " + std::to_string(k + 1)).c_str());
  }

  void editCommandLoadsEnglishSentence() {
    FakeFormView view;
    view.texts[SlotBox(SlotEnglish)] = cp932::FromUnicode(u"I am a boy. ポ");
    view.texts[Box::Split] = "an / earlier / marking|";
    QVERIFY(!view.visible[Box::Split]);

    EditSplitText(view);

    QVERIFY(view.visible[Box::Split]);
    QCOMPARE(view.texts[Box::Split], view.texts[SlotBox(SlotEnglish)]);
    QCOMPARE(view.focused, Box::Split);
    QCOMPARE(view.textAtFocus, view.texts[SlotBox(SlotEnglish)]);
    // Show, then set, then focus. textAtFocus matching the English text shows the text was in
    // place when focus arrived.
    QCOMPARE(view.log, (std::vector<std::string>{"show 13", "set 13", "focus 13"}));

    // ShowProblem hides the split box and leaves its text.
    const AnsiString loaded = view.texts[Box::Split];
    EditorState state;
    state.ProblemList = std::make_unique<TStringList>();
    // ShowProblem runs on an empty problem list once ApplyMinimumSize has sized the state.
    ApplyMinimumSize(state);
    ShowProblem(state, view);
    QVERIFY(!view.visible[Box::Split]);
    QCOMPARE(view.texts[Box::Split], loaded);
  }
};

// Runs without a GUI application; the fake view needs no widgets.
QTEST_GUILESS_MAIN(ChoiceBuilderTest)
#include "choice_builder_test.moc"
