#include "publish/check/answer_order.h"

#include <QTest>
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "publish/check/extra_word.h"

namespace {

// A problem over lines of its own, as a set holds it.
struct MadeProblem {
  ProblemSet set;
  operator const Problem&() const { return set.problems.front(); }  // NOLINT: reads as one
};

MadeProblem MakeProblem(std::string_view english, std::string_view start,
                        const std::vector<std::string>& choices, std::string_view end) {
  TStringList lines;
  lines.Add("title");
  lines.Add("");
  lines.Add(std::string(english));
  for (std::size_t k = 0; k < ChoiceCount; ++k)
    lines.Add(k < choices.size() ? choices[k] : std::string());
  lines.Add(std::string(end));
  lines.Add(std::string(start));
  return {ProblemSetFromLines(lines)};
}

// The rule as the reference states it, applied to each order of the choices in
// turn: the compare form of all pieces joined with blanks is the sentence's.
struct AllOrders {
  std::vector<ChoiceOrder> orders;  // in order of the choices' positions
  ChoiceOrder swappable;
  // The longest start of the sentence some pieces rebuild, the first such
  // with the most pieces.
  std::size_t rebuiltBytes = 0;
  ChoiceOrder rebuiltChoices;
};

AllOrders EveryOrder(const Problem& p) {
  ChoiceOrder filled;
  for (std::int32_t slot = 0; slot < ChoiceCount; ++slot)
    if (!p.choice(static_cast<std::size_t>(slot)).empty()) filled.push_back(slot);
  const std::string target = CompareForm(p.english());
  AllOrders all;
  std::vector<std::size_t> index(filled.size());
  std::iota(index.begin(), index.end(), std::size_t{0});
  all.rebuiltBytes = CompareForm(p.sentenceStart()).size();
  do {
    std::string joined(p.sentenceStart());
    ChoiceOrder order;
    for (std::size_t i : index) {
      joined += ' ';
      joined += p.choice(static_cast<std::size_t>(filled[i]));
      order.push_back(filled[i]);
      const std::string start = CompareForm(joined);
      if (target.compare(0, start.size(), start) != 0) break;
      if (start.size() > all.rebuiltBytes ||
          (start.size() == all.rebuiltBytes && order.size() > all.rebuiltChoices.size())) {
        all.rebuiltBytes = start.size();
        all.rebuiltChoices = order;
      }
    }
    order.clear();
    joined = p.sentenceStart();
    for (std::size_t i : index) {
      joined += ' ';
      joined += p.choice(static_cast<std::size_t>(filled[i]));
      order.push_back(filled[i]);
    }
    joined += ' ';
    joined += p.sentenceEnd();
    if (!target.empty() && CompareForm(joined) == target) all.orders.push_back(order);
  } while (std::next_permutation(index.begin(), index.end()));
  for (std::size_t position = 0; !all.orders.empty() && position < filled.size(); ++position)
    for (const ChoiceOrder& order : all.orders)
      if (order[position] != all.orders.front()[position]) {
        all.swappable.push_back(all.orders.front()[position]);
        break;
      }
  std::sort(all.swappable.begin(), all.swappable.end());
  return all;
}

}  // namespace

class AnswerOrderTest : public QObject {
  Q_OBJECT
 private slots:
  void compareForm_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("form");
    // clang-format off
    QTest::newRow("runs collapse") << QByteArray("a   b") << QByteArray("a b");
    QTest::newRow("ends trimmed") << QByteArray("  a b  ") << QByteArray("a b");
    QTest::newRow("full-width blank") << QByteArray("a\x81\x40 b") << QByteArray("a b");
    QTest::newRow("blank before punctuation") << QByteArray("a , b ?") << QByteArray("a, b?");
    QTest::newRow("trail byte 0x40 is no blank") << QByteArray("\x83\x40 a") << QByteArray("\x83\x40 a");
    QTest::newRow("lone lead byte before a blank") << QByteArray("a\x82 b") << QByteArray("a\x82 b");
    // clang-format on
  }
  void compareForm() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, form);
    QCOMPARE(QByteArray::fromStdString(CompareForm(text.toStdString())), form);
  }

  // The search takes a text that is its own compare form as it is, sixteen
  // bytes at a time: what lies across the sixteen-byte steps must count.
  void searchedSentenceIsTheCompareForm_data() {
    QTest::addColumn<QByteArray>("english");
    // clang-format off
    QTest::newRow("plain") << QByteArray("aaaaaaaaaaaaaaa bbbbbbbbbbbbbbb ccc.");
    QTest::newRow("two blanks across a step") << QByteArray("aaaaaaaaaaaaaaa  bbbbbbbbbbbbbbb.");
    QTest::newRow("blank, then a stop across a step") << QByteArray("aaaaaaaaaaaaaaa .bbbbbbbbbbbbbbbb");
    QTest::newRow("two blanks in the tail") << QByteArray("aaaaaaaaaaaaaaaabbb  c");
    QTest::newRow("double-byte in a step") << QByteArray("aaaaaaaaaa\x82\xa0" "aaaaaaaaaaaa");
    QTest::newRow("blank before punctuation in a step") << QByteArray("aaaa , aaaaaaaaaaaaaaaaaa");
    QTest::newRow("blank before ? in a step") << QByteArray("aaaa ? aaaaaaaaaaaaaaaaaa");
    QTest::newRow("blank before ! in a step") << QByteArray("aaaa ! aaaaaaaaaaaaaaaaaa");
    QTest::newRow("blank before ; in a step") << QByteArray("aaaa ; aaaaaaaaaaaaaaaaaa");
    QTest::newRow("blank before : in a step") << QByteArray("aaaa : aaaaaaaaaaaaaaaaaa");
    QTest::newRow("blank before . in a step") << QByteArray("aaaa . aaaaaaaaaaaaaaaaaa");
    // clang-format on
  }
  void searchedSentenceIsTheCompareForm() {
    QFETCH(QByteArray, english);
    const std::string e = english.toStdString();
    QCOMPARE(
        QByteArrayView(FindAnswerOrders(MakeProblem(e, "", {"x"}, "")).target.View()).toByteArray(),
        QByteArray::fromStdString(CompareForm(e)));
  }

  // The instruction's bytes are looked for sixteen places at a time: they
  // count wherever they lie in a long sentence, across the steps and in the
  // tail, and bytes that only begin and end as they do never count.
  void instructionCountsWhereverItLies_data() {
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<int>("leaveOut");
    QTest::newRow("one") << QStringLiteral("（1語不要）") << 1;
    QTest::newRow("two, ASCII parentheses") << QStringLiteral("(二語不要)") << 2;
    QTest::newRow("begins and ends as 語不要") << QStringLiteral("（1語の要）") << 0;
    QTest::newRow("語不 alone") << QStringLiteral("（1語不）") << 0;
  }
  void instructionCountsWhereverItLies() {
    QFETCH(QString, instruction);
    QFETCH(int, leaveOut);
    const std::string words = cp932::FromUnicode(instruction);
    // 語 again and again, as Japanese sentences of English exercises have it.
    const std::string filler = cp932::FromUnicode(u"英語を勉強しています");
    for (std::size_t shift = 0; shift <= 40; ++shift) {
      const std::string blanks(shift, ' ');
      for (const std::string& text :
           {blanks + words + filler + filler, filler + filler + blanks + words,
            filler + blanks + words + filler}) {
        QVERIFY2(LeaveOutCount(text) == leaveOut,
                 qPrintable(QStringLiteral("shift %1, %2 bytes").arg(shift).arg(text.size())));
      }
    }
  }

  // Pieces are compared with the sentence eight bytes at a time, the last
  // eight overlapping the ones before: a piece that differs in any one byte
  // fits nowhere, and the same piece unchanged fits.
  void pieceDifferingInOneByteFitsNowhere() {
    for (std::size_t length = 1; length <= 20; ++length) {
      const std::string word(length, 'a');
      const std::string sentence = word + " x";
      QVERIFY(FindAnswerOrders(MakeProblem(sentence, "", {"x", word}, "")).Unique());
      for (std::size_t at = 0; at < length; ++at) {
        std::string piece = word;
        piece[at] = 'b';
        QVERIFY2(FindAnswerOrders(MakeProblem(sentence, "", {"x", piece}, "")).None(),
                 qPrintable(QString::fromStdString(piece)));
      }
    }
  }

  void findsTheOneOrder() {
    const MadeProblem p =
        MakeProblem("My brother has lived in Tokyo for three years.", "My brother ",
                    {"for three years ", "has lived ", "in Tokyo "}, " .");
    const AnswerSearch s = FindAnswerOrders(p);
    QVERIFY(s.Unique());
    QCOMPARE(s.orders.front(), (ChoiceOrder{1, 2, 0}));
  }

  void equalChoicesAreAmbiguous() {
    const MadeProblem p = MakeProblem("a b a c.", "", {"a", "b", "a", "c"}, ".");
    const AnswerSearch s = FindAnswerOrders(p);
    QCOMPARE(s.orders.size(), std::size_t{2});
    QCOMPARE(SwappableChoices(s), (ChoiceOrder{0, 2}));
  }

  // Random problems over pieces that repeat, overlap, hold punctuation or
  // are empty, against the rule applied to every order: the count, the
  // orders listed (the first ones, stored order first) and the swappable
  // choices agree.
  void countsAndListsAgreeWithEveryOrder() {
    const std::vector<std::string> words{"a", "a a", "b", ", b", "a b", ". a", "  ", "c"};
    std::mt19937 random(20);
    int ambiguous = 0;
    for (int round = 0; round < 3000; ++round) {
      std::vector<std::string> texts;
      const int n = 1 + static_cast<int>(random() % 6);
      for (int i = 0; i < n; ++i) texts.push_back(words[random() % words.size()]);
      // A sentence of some order of the pieces, sometimes of other pieces.
      std::vector<std::string> shuffled = texts;
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      if (random() % 4 == 0) shuffled.back() = words[random() % words.size()];
      std::string english = random() % 3 == 0 ? "a" : "";
      for (const std::string& text : shuffled) english += " " + text;
      english += ".";
      const MadeProblem p = MakeProblem(english, english.front() == 'a' ? "a" : "", texts, ".");

      const AllOrders expected = EveryOrder(p);
      const AnswerSearch s = FindAnswerOrders(p);
      const QByteArray context = QByteArray::fromStdString(english);
      QCOMPARE(s.orderCount, std::uint64_t{expected.orders.size()});
      const std::size_t listed = std::min(expected.orders.size(), ListedOrders);
      QVERIFY2(s.orders == OrderList(expected.orders.begin(), expected.orders.begin() + listed),
               context);
      QVERIFY2(SwappableChoices(s) == expected.swappable, context);
      if (s.None() && s.startMatched) {
        QVERIFY2(s.rebuiltBytes == expected.rebuiltBytes, context);
        QVERIFY2(s.rebuiltChoices == expected.rebuiltChoices, context);
      }
      ambiguous += s.Ambiguous() ? 1 : 0;
    }
    QVERIFY(ambiguous > 300);
  }

  // Seven equal choices have 5,040 right orders; the search counts them
  // and lists only a few.
  void equalChoicesAreCountedNotListed() {
    const MadeProblem p =
        MakeProblem("a a a a a a a.", "", {"a", "a", "a", "a", "a", "a", "a"}, ".");
    const AnswerSearch s = FindAnswerOrders(p);
    QCOMPARE(s.orderCount, std::uint64_t{5040});
    QCOMPARE(s.orders.size(), ListedOrders);
    QCOMPARE(s.orders.front(), (ChoiceOrder{0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(SwappableChoices(s), (ChoiceOrder{0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(FindAnswerOrders(p, 30).orders.size(), std::size_t{30});
  }

  // Pieces "a" to "a a a a a a a" fit no sentence of 29 a's: nothing
  // rebuilds it, and the longest rebuilt start is all 28 of the pieces.
  void backtrackingFamilyFindsTheLongestStart() {
    const MadeProblem p = MakeProblem(
        "a a a a a a a a a a a a a a a a a a a a a a a a a a a a a", "",
        {"a", "a a", "a a a", "a a a a", "a a a a a", "a a a a a a", "a a a a a a a"}, "");
    const AnswerSearch s = FindAnswerOrders(p);
    QVERIFY(s.None());
    QCOMPARE(s.rebuiltBytes, std::uint32_t{55});
    QCOMPARE(s.rebuiltChoices.size(), std::size_t{7});
  }

  // A stray lead byte at the end of a piece is a character of its own: the
  // blank after it still parts it from the next piece.
  void loneLeadByteEndsAPiece_data() {
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("choice");
    QTest::newRow("ending a choice")
        << QByteArray("x\x82 b c") << QByteArray() << QByteArray("x\x82");
    QTest::newRow("ending the start")
        << QByteArray("x\x82 b c") << QByteArray("x\x82") << QByteArray();
  }
  void loneLeadByteEndsAPiece() {
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, choice);
    const std::string e = english.toStdString();
    const std::string st = start.toStdString();
    const std::string c = choice.toStdString();
    const MadeProblem p = MakeProblem(
        e, st,
        c.empty() ? std::vector<std::string>{"c", "b"} : std::vector<std::string>{"c", "b", c}, "");
    const AnswerSearch s = FindAnswerOrders(p);
    QVERIFY(s.Unique());
    QCOMPARE(s.orders.front(), c.empty() ? (ChoiceOrder{1, 0}) : (ChoiceOrder{2, 1, 0}));
  }

  void cutLetterRebuildsNothingAndSaysWhere() {
    const MadeProblem p = MakeProblem("I am a boy.", "I", {"m", "boy"}, ".");
    const AnswerSearch s = FindAnswerOrders(p);
    QVERIFY(s.None());
    QVERIFY(s.startMatched);
    QCOMPARE(s.rebuiltBytes, std::uint32_t{1});
  }
};

QTEST_GUILESS_MAIN(AnswerOrderTest)
#include "answer_order_test.moc"
