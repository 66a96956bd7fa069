#include "choices/phrase_list.h"

#include <QtTest>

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
};

QTEST_GUILESS_MAIN(PhraseListTest)
#include "phrase_list_test.moc"
