/*
 * Checks TStringList. Edits keep line order; an out-of-range index throws EStringListError
 * carrying that index and leaves the list as it was. Lines taken over from a buffer with AdoptText
 * behave like added lines under Put, Rotate, move and Clear.
 */
#include "platform/string_list.h"

#include <QtTest>
#include <memory>
#include <string>

#include "platform/exceptions.h"

namespace {

TStringList Lines(std::initializer_list<const char*> texts) {
  TStringList list;
  for (const char* text : texts) list.Add(text);
  return list;
}

// Each line ends in "|", so an empty list gives "" and an empty line shows as a lone "|".
std::string Joined(const TStringList& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) out += list.Get(i) + "|";
  return out;
}

}  // namespace

class StringListTest : public QObject {
  Q_OBJECT
 private slots:
  void editsKeepOrder() {
    TStringList list = Lines({"a", "b", "c"});
    list.Insert(0, "x");
    // An index equal to Count appends. Trace: x a b c, then x a b c y; Put(2) gives x a B c y, and
    // Delete(3) gives x a B y.
    list.Insert(4, "y");
    list.Put(2, "B");
    list.Delete(3);
    QCOMPARE(Joined(list), std::string("x|a|B|y|"));
    list.InsertRange(1, {"1", "2"});
    QCOMPARE(Joined(list), std::string("x|1|2|a|B|y|"));
    list.Rotate(1, 3, 6);
    QCOMPARE(Joined(list), std::string("x|a|B|y|1|2|"));
  }

  void boundsRule_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("index");
    QTest::newRow("get -1") << "get" << -1;
    QTest::newRow("get n") << "get" << 3;
    QTest::newRow("put n") << "put" << 3;
    QTest::newRow("delete n") << "delete" << 3;
    QTest::newRow("delete -1") << "delete" << -1;
    // Insert accepts index 3, equal to Count, so its first bad index is 4; get, put and delete
    // already fail at 3.
    QTest::newRow("insert n+1") << "insert" << 4;
    QTest::newRow("insert -1") << "insert" << -1;
  }
  void boundsRule() {
    QFETCH(QString, op);
    QFETCH(int, index);
    TStringList list = Lines({"a", "b", "c"});
    try {
      if (op == "get") list.Get(index);
      if (op == "put") list.Put(index, "z");
      if (op == "delete") list.Delete(index);
      if (op == "insert") list.Insert(index, "z");
      QFAIL("no list-index error");
    } catch (const EStringListError& e) {
      QCOMPARE(e.Index(), index);
      QCOMPARE(e.Message(), QStringLiteral("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%1)").arg(index));
    }
    // The failed operation must leave every line in place.
    QCOMPARE(Joined(list), std::string("a|b|c|"));
  }

  void adoptedBufferLinesBehaveAsOwnedOnes() {
    auto buffer = std::make_unique<char[]>(6);
    std::memcpy(buffer.get(), "ab\0cd\xff", 6);
    TStringList list;
    list.Add("replaced by the text");
    // AdoptText replaces the line added before it. The callback cuts the 6-byte buffer into "ab",
    // the 4 bytes holding NUL and 0xFF, and an empty line.
    list.AdoptText(std::move(buffer), 6, [](std::string_view text, TStringList::TextLines& lines) {
      lines.Add(text.substr(0, 2));
      lines.Add(text.substr(2, 4));
      lines.Add(text.substr(0, 0));
    });
    // The expected 4-byte length shows that lines keep bytes past a NUL.
    QCOMPARE(list.Get(1), std::string("\0cd\xff", 4));
    list.Put(0, "new");
    // The order new, "\0cd\xff", "" becomes "\0cd\xff", "", new.
    list.Rotate(0, 1, 3);
    QCOMPARE(list.Get(2), std::string("new"));
    TStringList moved = std::move(list);
    QCOMPARE(moved.Count(), 3);
    QCOMPARE(moved.Get(0), std::string("\0cd\xff", 4));
    moved.Clear();
    QCOMPARE(moved.Count(), 0);
  }
};

QTEST_APPLESS_MAIN(StringListTest)
#include "string_list_test.moc"
