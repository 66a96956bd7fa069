#include "choices/phrase_list.h"

#include <QtTest>
#include <random>
#include <string>
#include <vector>

class PhraseListTest : public QObject {
  Q_OBJECT
 private slots:
  // A phrase is one entry whatever it holds: line breaks, NUL bytes, length.
  void keepsWholePhrases() {
    PhraseList list;
    const AnsiString odd("two\r\nlines\0and more", 19);
    const AnsiString wide(5000, 'w');
    list.Append("");
    list.Append(odd);
    list.Append(wide);
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list.Read(0), AnsiString());
    QCOMPARE(list.Read(1), odd);
    QCOMPARE(list.Read(2), wide);
  }

  void outsideTheListReadsEmptyAndDeletesNothing() {
    PhraseList list;
    QCOMPARE(list.Read(0), AnsiString());
    list.Delete(0);
    list.Append("a");
    list.Append("b");
    QCOMPARE(list.Read(2), AnsiString());
    list.Delete(2);
    list.Delete(-1);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Read(0), AnsiString("a"));
    QCOMPARE(list.Read(1), AnsiString("b"));
  }

  void deleteMovesTheRestUp() {
    PhraseList list;
    for (const char* phrase : {"a", "b", "c"}) list.Append(phrase);
    list.Delete(0);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Read(0), AnsiString("b"));
    QCOMPARE(list.Read(1), AnsiString("c"));
  }

  // Long runs of the shuffle's own steps (read r, append it, delete r),
  // with reads and deletes outside the list, against a plain vector of the
  // same phrases; the second round starts on the list the first one left.
  void shuffleStepsMatchAPlainList() {
    PhraseList list;
    std::vector<AnsiString> plain;
    std::mt19937 engine(7);
    const auto readPlain = [&](std::int32_t i) {
      return i >= 0 && i < static_cast<std::int32_t>(plain.size()) ? plain[static_cast<size_t>(i)]
                                                                   : AnsiString();
    };
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 300; ++i) {
        list.Append("p" + std::to_string(i));
        plain.push_back("p" + std::to_string(i));
      }
      for (int step = 0; step < 3000; ++step) {
        const auto r = static_cast<std::int32_t>(engine() % (plain.size() + 2)) - 1;
        QCOMPARE(list.Read(r), readPlain(r));
        list.Append(list.Read(r));
        plain.push_back(readPlain(r));
        list.Delete(r);
        if (r >= 0 && r < static_cast<std::int32_t>(plain.size())) plain.erase(plain.begin() + r);
        if (step % 7 == 0) {
          list.Delete(0);
          if (!plain.empty()) plain.erase(plain.begin());
        }
        QCOMPARE(list.Count(), static_cast<std::int32_t>(plain.size()));
      }
      for (std::int32_t i = 0; i < list.Count(); ++i) QCOMPARE(list.Read(i), readPlain(i));
    }
  }
};

QTEST_GUILESS_MAIN(PhraseListTest)
#include "phrase_list_test.moc"
