// The problems a teacher lists for an output, as "1-10,15".

#include "publish/output/problem_choice.h"

#include <QTest>

class ProblemChoiceTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs a typed list with the numbers read from a set of 20, in ascending order with
  // repeats dropped, or with the start of the error message. For example, " 5 , 1-2 ,2- 3" reads
  // 5, 1, 2, 2, 3, which becomes 1,2,3,5.
  void readsTheList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numbers");  // joined by commas, or the start of the error
    QTest::newRow("one") << "15"
                         << "15";
    QTest::newRow("range and one") << "1-3,15"
                                   << "1,2,3,15";
    QTest::newRow("blanks, out of order, overlapping") << " 5 , 1-2 ,2- 3"
                                                       << "1,2,3,5";
    QTest::newRow("a range of one") << "4-4"
                                    << "4";
    QTest::newRow("the whole set") << "1-20"
                                   << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
    QTest::newRow("full-width, as typed in Japanese")
        << QString::fromUtf16(u"１－３、５") << "1,2,3,5";
    QTest::newRow("wave dash") << QString::fromUtf16(u"2〜3") << "2,3";
    QTest::newRow("zero") << "0-3"
                          << "--problems: there is no problem 0";
    // The whole range is refused and its end 21 is named; the test does not take 18, 19 and 20 and
    // drop the rest.
    QTest::newRow("beyond the set") << "18-21"
                                    << "--problems: there is no problem 21; the set "
                                       "has 20 problems";
    QTest::newRow("backwards") << "10-5"
                               << "--problems: the range 10-5 runs backwards; write 5-10";
    QTest::newRow("letters") << "1-a"
                             << "--problems takes problem numbers and ranges";
    // From here on, rows check only the common start of the message about the syntax, so its
    // remaining wording may change.
    QTest::newRow("empty") << ""
                           << "--problems takes";
    QTest::newRow("blank item") << "1,,3"
                                << "--problems takes";
    QTest::newRow("trailing comma") << "1,"
                                    << "--problems takes";
    QTest::newRow("open range") << "5-"
                                << "--problems takes";
    QTest::newRow("two dashes") << "1-2-3"
                                << "--problems takes";
    QTest::newRow("negative") << "-1"
                              << "--problems takes";
    // Eleven digits are more than a std::int32_t holds, and the row expects the syntax message for
    // them.
    QTest::newRow("too many digits") << "99999999999"
                                     << "--problems takes";
  }
  void readsTheList() {
    QFETCH(QString, text);
    QFETCH(QString, numbers);
    const ParsedProblemChoice parsed = ReadProblemChoice(text, 20);
    // A row's expected text starts with a dash only when it gives an error, since a number list
    // never does, so the dash tells the two kinds of row apart.
    if (numbers.startsWith(QLatin1Char('-'))) {
      QVERIFY(parsed.error.has_value());
      // A row may give only a prefix; if the check fails, the full message is printed.
      QVERIFY2(parsed.error->startsWith(numbers), qPrintable(*parsed.error));
      // A refused list leaves no numbers at all, not even those read before the bad item.
      QVERIFY(parsed.choice.numbers.empty());
      return;
    }
    QVERIFY2(!parsed.error, qPrintable(parsed.error.value_or(QString())));
    QStringList got;
    for (std::int32_t n : parsed.choice.numbers) got << QString::number(n);
    QCOMPARE(got.join(QLatin1Char(',')), numbers);
  }

  // With a set of one, the message says "problem" and not "problems"; the table only shows the
  // wording for 20.
  void aSetOfOneSaysProblemOnce() {
    QCOMPARE(ReadProblemChoice(QStringLiteral("2"), 1).error.value_or(QString()),
             QStringLiteral("--problems: there is no problem 2; the set has 1 problem"));
  }

  // A default ProblemChoice holds no numbers and stands for every problem, so Has is true for any
  // number, even 1000000. A choice built from numbers holds only those.
  void noChoiceTakesEveryProblem() {
    const ProblemChoice all;
    QVERIFY(all.All());
    QVERIFY(all.Has(1) && all.Has(1000000));
    const ProblemChoice some{{2, 5}};
    QVERIFY(some.Has(2) && some.Has(5) && !some.Has(3) && !some.Has(6));
  }
};

QTEST_APPLESS_MAIN(ProblemChoiceTest)
#include "problem_choice_test.moc"
