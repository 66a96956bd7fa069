/*
 * Tests how KeyOrderLines turns an AnswerSearch into the answer key's lines. Each test fills the
 * filled slots, the found orders, orderCount and sometimes leaveOut by hand, then compares the
 * returned list. A slot in an order is numbered by its 1-based place in filled, or by its place in
 * a shown ChoiceOrder when one is given. Up to four orders are listed whole. Past four, three are
 * listed and a last line counts the rest from orderCount.
 */
#include <QTest>

#include "publish/worksheet/worksheet_layout.h"

// The answer key's order lines: choice numbers count the filled choices in
// stored order, so an empty slot between them takes no number.
class KeyOrderTest : public QObject {
  Q_OBJECT
 private slots:
  // Orders hold slot indices, not choice numbers; the expected lines hold the numbers the key
  // prints.
  void keyOrderLines_data() {
    QTest::addColumn<QList<int>>("filled");
    QTest::addColumn<QList<QList<int>>>("orders");
    QTest::addColumn<QStringList>("lines");
    // clang-format off
    QTest::newRow("one order") << QList<int>{0, 1, 2, 3} << QList<QList<int>>{{2, 0, 3, 1}}
        << QStringList{"3-1-4-2"};
    // Filled {0, 2, 5} makes slot 5 the third filled choice, so order {5, 0, 2} prints 3-1-2.
    QTest::newRow("empty slot takes no number") << QList<int>{0, 2, 5} << QList<QList<int>>{{5, 0, 2}}
        << QStringList{"3-1-2"};
    QTest::newRow("two orders") << QList<int>{0, 1, 2} << QList<QList<int>>{{0, 1, 2}, {0, 2, 1}}
        << QStringList{"1-2-3", "1-3-2"};
    // Exactly four orders are all listed, even when they repeat.
    QTest::newRow("four orders all shown") << QList<int>{0, 1}
        << QList<QList<int>>{{0, 1}, {1, 0}, {0, 1}, {1, 0}}
        << QStringList{"1-2", "2-1", "1-2", "2-1"};
    // Six orders exceed four, so three are listed and 6 − 3 = 3 are counted.
    QTest::newRow("six orders: three and the rest counted") << QList<int>{0, 1, 2}
        << QList<QList<int>>{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}
        << QStringList{"1-2-3", "1-3-2", "2-1-3", QStringLiteral("ほか 3 通り")};
    // An empty order still yields one line, "-".
    QTest::newRow("no choices") << QList<int>{} << QList<QList<int>>{{}} << QStringList{"-"};
    // clang-format on
  }
  void keyOrderLines() {
    QFETCH(QList<int>, filled);
    QFETCH(QList<QList<int>>, orders);
    QFETCH(QStringList, lines);
    AnswerSearch answer;
    answer.filled.assign(filled.begin(), filled.end());
    for (const QList<int>& order : orders) answer.orders.emplace_back(order.begin(), order.end());
    // The count line is computed from orderCount, so it must match the orders given here.
    answer.orderCount = answer.orders.size();
    QCOMPARE(KeyOrderLines(answer), lines);
  }

  // A one-extra-word problem: each order, then the choices it leaves out.
  void extraChoicesFollowTheOrder_data() {
    // leaveOut is how many filled choices an order does not use. Those choices follow the order in
    // ascending number. With filled {0, 1, 2, 3, 5}, order {2, 0, 5, 1} prints 3-1-5-2, and slot
    // 3, choice 4, is unused.
    QTest::addColumn<int>("leaveOut");
    QTest::addColumn<QList<QList<int>>>("orders");
    QTest::addColumn<QStringList>("lines");
    // clang-format off
    QTest::newRow("one extra") << 1 << QList<QList<int>>{{2, 0, 5, 1}}
        << QStringList{QStringLiteral("3-1-5-2（不要 4）")};
    // Two unused choices are joined with ", " in ascending order.
    QTest::newRow("two extra") << 2 << QList<QList<int>>{{2, 0, 5}}
        << QStringList{QStringLiteral("3-1-5（不要 2, 4）")};
    // Each order gets its own unused list: the second order uses slot 3, so choice 3, slot 2, is
    // the one not needed.
    QTest::newRow("another extra, another line") << 1 << QList<QList<int>>{{2, 0, 5, 1}, {3, 0, 5, 1}}
        << QStringList{QStringLiteral("3-1-5-2（不要 4）"), QStringLiteral("4-1-5-2（不要 3）")};
    // clang-format on
  }
  void extraChoicesFollowTheOrder() {
    QFETCH(int, leaveOut);
    QFETCH(QList<QList<int>>, orders);
    QFETCH(QStringList, lines);
    AnswerSearch answer;
    answer.filled = {0, 1, 2, 3, 5};  // box 5 empty: box 6 is choice 5
    answer.leaveOut = leaveOut;
    for (const QList<int>& order : orders) answer.orders.emplace_back(order.begin(), order.end());
    answer.orderCount = answer.orders.size();
    QCOMPARE(KeyOrderLines(answer), lines);
  }

  // A version's key counts the choices in the order that version shows
  // them, with its marks.
  void marksFollowTheShownOrder() {
    AnswerSearch answer;
    answer.filled = {0, 1, 2, 3};
    answer.orders = {{2, 0, 3, 1}};
    answer.orderCount = 1;
    // When a shown order is given, a slot's number is its place in it: slot 3 is first, slot 1
    // second, slot 0 third and slot 2 fourth. So {2, 0, 3, 1} reads 4-3-1-2 before the marks are
    // applied.
    const ChoiceOrder shown{3, 1, 0, 2};
    QCOMPARE(KeyOrderLines(answer, &shown, ChoiceLabels::Katakana),
             QStringList{QStringLiteral("エ-ウ-ア-イ")});
    QCOMPARE(KeyOrderLines(answer, &shown, ChoiceLabels::Circled),
             QStringList{QStringLiteral("④-③-①-②")});
    // Without a shown order the stored filled order is used: 2, 0, 3, 1 become c, a, d, b.
    QCOMPARE(KeyOrderLines(answer, nullptr, ChoiceLabels::Lower), QStringList{"c-a-d-b"});
  }

  // Seven equal choices: the check lists four of the 5,040 orders.
  void restIsCountedFromTheTotal() {
    AnswerSearch answer;
    answer.filled = {0, 1, 2, 3, 4, 5, 6};
    answer.orders = {
        {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 6, 5}, {0, 1, 2, 3, 5, 4, 6}, {0, 1, 2, 3, 5, 6, 4}};
    // 5040 is 7!, while only four orders are stored. Three are listed and 5040 − 3 = 5037 are
    // counted, which shows the rest comes from orderCount and not from the size of orders.
    answer.orderCount = 5040;
    QCOMPARE(KeyOrderLines(answer), (QStringList{"1-2-3-4-5-6-7", "1-2-3-4-5-7-6", "1-2-3-4-6-5-7",
                                                 QStringLiteral("ほか 5037 通り")}));
  }
};

QTEST_GUILESS_MAIN(KeyOrderTest)
#include "key_order_test.moc"
