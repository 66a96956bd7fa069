// Random sentences marked as the edit button's hint shows (" / " after each
// phrase, "|" after the sentence end), split by the editor's own split and
// checked: the check finds exactly the marking's order, and more than one
// order exactly when two choices are the same phrase.

#include <QTest>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "choices/choice_builder.h"
#include "choices/random_source.h"
#include "problem_fixture.h"
#include "publish/check/set_check.h"

namespace {

const char* const kWords[] = {"the",   "cat",    "dog", "runs",   "quickly", "over",  "red",
                              "hill",  "every",  "we",  "they",   "read",    "books", "in",
                              "after", "school", "my",  "friend", "likes",   "green", "tea",
                              "very",  "much",   "on",  "sunday", "she",     "plays", "piano",
                              "at",    "home",   "he",  "walks",  "to",      "big",   "station",
                              "small", "old",    "new", "houses", "city",    "a",     "am"};

struct MarkedSentence {
  std::string english;
  std::string marking;
  std::vector<std::string> choicePhrases;  // the phrases dealt as choices, in sentence order
};

// Words are never reused between phrases, except that a choice phrase may
// be a copy of an earlier one: the only way two choices can swap.
MarkedSentence RandomSentence(std::mt19937& random, bool& hasCopy) {
  std::vector<std::string> words(std::begin(kWords), std::end(kWords));
  std::shuffle(words.begin(), words.end(), random);
  const int phraseCount = 2 + static_cast<int>(random() % 7);
  // The hint's own example ends in " / .|"; a sentence may also end on its
  // last phrase ("... / boy.|").
  const bool endIsMark = random() % 2 == 0;
  const char* mark = random() % 3 == 0 ? "?" : ".";
  std::vector<std::string> phrases;
  std::size_t next = 0;
  hasCopy = false;
  for (int i = 0; i < phraseCount; ++i) {
    const bool isChoice = i > 0 && (endIsMark || i < phraseCount - 1);
    if (isChoice && phrases.size() > 1 && random() % 4 == 0) {
      phrases.push_back(phrases[1 + random() % (phrases.size() - 1)]);
      hasCopy = true;
      continue;
    }
    std::string phrase;
    const int length = 1 + static_cast<int>(random() % 3);
    for (int w = 0; w < length; ++w) phrase += (w > 0 ? " " : "") + words[next++];
    phrases.push_back(phrase);
  }
  MarkedSentence s;
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    s.english += (i > 0 ? " " : "") + phrases[i];
    s.marking += (i > 0 ? " / " : "") + phrases[i];
  }
  s.english += mark;
  s.marking += endIsMark ? std::string(" / ") + mark + "|" : std::string(mark) + "|";
  const std::size_t choiceEnd = endIsMark ? phrases.size() : phrases.size() - 1;
  s.choicePhrases.assign(phrases.begin() + 1, phrases.begin() + static_cast<long>(choiceEnd));
  return s;
}

}  // namespace

class SplitCheckPropertyTest : public QObject {
  Q_OBJECT
 private slots:
  void markingOrderIsTheAnswer() {
    std::mt19937 random(20261216);
    ProgramRandom draws;
    draws.Seed(7);
    int ambiguousSeen = 0;
    for (int round = 0; round < 3000; ++round) {
      bool hasCopy = false;
      const MarkedSentence s = RandomSentence(random, hasCopy);
      const ProblemLines lines = SplitProblem(s.english, SplitMarking(s.marking, draws));
      const ProblemSet set = SetOf(SetLines({lines}));
      const SetCheck check = CheckSet(set);
      const CheckedProblem& checked = check.problems[0];
      const QByteArray context = QByteArray::fromStdString(s.marking);

      QVERIFY2(!checked.HasError(), context);
      QVERIFY2(checked.answer.Ambiguous() == hasCopy, context);
      for (const ChoiceOrder& order : checked.answer.orders) {
        QVERIFY2(order.size() == s.choicePhrases.size(), context);
        for (std::size_t i = 0; i < order.size(); ++i)
          QVERIFY2(lines.choices[static_cast<std::size_t>(order[i])] == s.choicePhrases[i] + " ",
                   context);
      }
      bool ruledAmbiguous = false;
      for (const Finding& finding : check.FindingsOf(0))
        ruledAmbiguous = ruledAmbiguous || finding.rule == rule::Ambiguous;
      QVERIFY2(ruledAmbiguous == hasCopy, context);
      ambiguousSeen += hasCopy ? 1 : 0;
    }
    // Both sides of the property were met.
    QVERIFY(ambiguousSeen > 100);
    QVERIFY(ambiguousSeen < 2900);
  }
};

QTEST_GUILESS_MAIN(SplitCheckPropertyTest)
#include "split_check_property_test.moc"
