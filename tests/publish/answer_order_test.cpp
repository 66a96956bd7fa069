#include "publish/answer_order.h"

#include <QTest>

namespace {

Problem MakeProblem(std::string_view english, std::string_view start,
                    std::initializer_list<std::string_view> choices, std::string_view end) {
  Problem problem;
  problem.number = 1;
  problem.english = english;
  problem.sentenceStart = start;
  problem.sentenceEnd = end;
  std::size_t k = 0;
  for (std::string_view choice : choices) problem.choices[k++] = choice;
  return problem;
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
    // clang-format on
  }
  void compareForm() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, form);
    QCOMPARE(QByteArray::fromStdString(CompareForm(text.toStdString())), form);
  }

  void findsTheOneOrder() {
    const Problem p = MakeProblem("My brother has lived in Tokyo for three years.", "My brother ",
                                  {"for three years ", "has lived ", "in Tokyo "}, " .");
    const AnswerSearch s = FindAnswerOrders(p);
    QVERIFY(s.Unique());
    QCOMPARE(s.orders.front(), (ChoiceOrder{1, 2, 0}));
  }

  void equalChoicesAreAmbiguous() {
    const Problem p = MakeProblem("a b a c.", "", {"a", "b", "a", "c"}, ".");
    const AnswerSearch s = FindAnswerOrders(p);
    QCOMPARE(s.orders.size(), std::size_t{2});
    QCOMPARE(SwappableChoices(s), (ChoiceOrder{0, 2}));
  }

  void cutLetterRebuildsNothingAndSaysWhere() {
    const Problem p = MakeProblem("I am a boy.", "I", {"m", "boy"}, ".");
    const AnswerSearch s = FindAnswerOrders(p);
    QVERIFY(s.None());
    QVERIFY(s.startMatched);
    QCOMPARE(s.rebuiltBytes, std::size_t{1});
  }
};

QTEST_GUILESS_MAIN(AnswerOrderTest)
#include "answer_order_test.moc"
