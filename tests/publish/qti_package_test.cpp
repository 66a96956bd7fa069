/*
 * Checks the QTI output: how checked problems become assessment items, and how a whole check is
 * packed into a zip with a manifest. Each test builds a set with BuildSet and runs CheckSet. It
 * then passes one checked problem to QtiItem, or passes the check through PlanOutput to
 * QtiPackageFiles and WriteQtiPackage. The XML is never compared as text. Read parses it and the
 * tests compare element texts and attributes. Problems with one right order become order
 * interactions scored by the match-correct template. Problems with a word to leave out become gap
 * matches, and a problem with several right orders lists every order in its own response
 * processing.
 */
#include "publish/output/qti_package.h"

#include <zip.h>

#include <QBuffer>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include "publish/set_builder.h"

namespace {

// Two problems. The title holds a quote, an ampersand and angle brackets, so escaping is
// exercised. Problem 1 stores its two choices out of answer order. Problem 2 has an empty middle
// slot, and "no no" and "no" fit either way round, so it has two right orders.
ProblemSet SmallSet() {
  return BuildSet(u"Unit \"1\" & <2>",
                  {
                      {u"兄は東京に住んでいる。",
                       u"My brother lives in Tokyo & Osaka.",
                       {u"in Tokyo & Osaka", u"lives"},
                       u".",
                       u"My brother"},
                      {u"だめ", u"She said no no no.", {u"no no", u"", u"no"}, u".", u"She said"},
                  });
}

// The texts of every element named `name`, and the attribute `attribute`
// of each, read back with a real XML reader (which fails on bad XML).
struct Found {
  QStringList texts;
  QStringList attributes;
};
// Each start tag named `name` adds its whole text, child elements included, and, when `attribute`
// is given, that attribute's value (empty when absent). A parse error replaces the result with the
// single text "not well-formed", so a comparison fails instead of passing on a partial read.
Found Read(const std::string& xml, const QString& name, const QString& attribute = {}) {
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  Found found;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != name) continue;
    // The attribute is taken before readElementText, which moves the reader on to the element's
    // end tag, where its attributes are no longer current.
    if (!attribute.isEmpty()) found.attributes << reader.attributes().value(attribute).toString();
    // The reader moves past the children, so an element of the same name nested inside is joined
    // into this text rather than reported on its own.
    found.texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
  }
  if (reader.hasError()) qWarning() << reader.errorString() << reader.lineNumber();
  return reader.hasError() ? Found{{"not well-formed"}, {}} : found;
}

}  // namespace

class QtiPackageTest : public QObject {
  Q_OBJECT
 private slots:
  void itemHoldsTheProblem() {
    const ProblemSet set = SmallSet();
    const SetCheck check = CheckSet(set);
    const std::string item = QtiItem(check.problems[0], "Q001");
    // The answer puts stored choice 2 ("lives") first, so the correct response reads C2 then C1;
    // the trailing "0" is one more qti-value after the response's two.
    QCOMPARE(Read(item, "qti-value").texts, (QStringList{"C2", "C1", "0"}));
    const Found choices = Read(item, "qti-simple-choice", "identifier");
    QCOMPARE(choices.attributes, (QStringList{"C1", "C2"}));  // stored order
    QCOMPARE(choices.texts, (QStringList{"in Tokyo & Osaka", "lives"}));
    // One paragraph per language: the Japanese sentence, then the English frame.
    QCOMPARE(Read(item, "p", "xml:lang").attributes, (QStringList{"ja", "en"}));
    // The English frame is the sentence start, a blank where the ordered choices go, and the
    // sentence end.
    QCOMPARE(Read(item, "p").texts, (QStringList{"兄は東京に住んでいる。", "My brother ____."}));
    // The stored order is the teacher's shuffle: a player must keep it.
    QCOMPARE(Read(item, "qti-order-interaction", "shuffle").attributes, QStringList{"false"});
    // With exactly one right order, scoring uses the standard match-correct response processing
    // template.
    QCOMPARE(Read(item, "qti-response-processing", "template").attributes,
             QStringList{"https://purl.imsglobal.org/spec/qti/v3p0/rptemplates/match_correct.xml"});
  }

  void ambiguousItemAcceptsEveryOrder() {
    const ProblemSet set = SmallSet();
    const SetCheck check = CheckSet(set);
    const std::string item = QtiItem(check.problems[1], "Q002");
    // Slots 1 and 3 (slot 2 is empty): both orders are matched, either scores 1.
    QCOMPARE(Read(item, "qti-simple-choice", "identifier").attributes, (QStringList{"C1", "C3"}));
    // Each qti-ordered holds one accepted order, and Read joins its child values with no
    // separator, so "C1C3" is C1 then C3.
    QCOMPARE(Read(item, "qti-ordered").texts, (QStringList{"C1C3", "C3C1"}));
    // The empty template attribute shows that this item carries its own processing that accepts
    // every listed order.
    QCOMPARE(Read(item, "qti-response-processing", "template").attributes, QStringList{""});
  }

  // Every choice is a gap text, there is a gap for each needed piece, and
  // the extra word is left over; scored by the pairs of the answer.
  void extraWordItemIsAGapMatch() {
    const ProblemSet set = BuildSet(u"Extra", {kExtraWordProblem});
    const SetCheck check = CheckSet(set);
    const std::string item = QtiItem(check.problems[0], "Q001");
    // An empty list means no order interaction exists at all.
    QCOMPARE(Read(item, "qti-order-interaction").texts, QStringList{});
    const Found texts = Read(item, "qti-gap-text", "identifier");
    QCOMPARE(texts.attributes, (QStringList{"C1", "C2", "C3", "C4"}));
    QCOMPARE(texts.texts, (QStringList{"every morning", "go", "the", "to school"}));
    // match-max 1 on each gap text stops one choice from filling two gaps.
    QCOMPARE(Read(item, "qti-gap-text", "match-max").attributes, (QStringList{"1", "1", "1", "1"}));
    // Four choices minus the one extra word leave three needed pieces, so three gaps.
    QCOMPARE(Read(item, "qti-gap", "identifier").attributes, (QStringList{"G1", "G2", "G3"}));
    QCOMPARE(Read(item, "qti-gap-match-interaction", "max-associations").attributes,
             QStringList{"3"});
    // The gaps are empty elements, so the read-back text keeps only the blanks around them between
    // "I" and ".".
    QCOMPARE(Read(item, "p").texts, (QStringList{"私は毎朝学校へ行きます。（1語不要）", "I   ."}));
    QCOMPARE(Read(item, "qti-response-declaration", "base-type").attributes,
             QStringList{"directedPair"});
    QCOMPARE(Read(item, "qti-response-declaration", "cardinality").attributes,
             QStringList{"multiple"});
    // Each value pairs a choice with a gap: "go" (C2) to G1, "to school" (C4) to G2, "every
    // morning" (C1) to G3. "the" (C3) is in no pair, and the last "0" is the extra value outside
    // the response.
    QCOMPARE(Read(item, "qti-value").texts, (QStringList{"C2 G1", "C4 G2", "C1 G3", "0"}));
    QCOMPARE(Read(item, "qti-response-processing", "template").attributes,
             QStringList{"https://purl.imsglobal.org/spec/qti/v3p0/rptemplates/match_correct.xml"});
  }

  // Where more than one order is right, any of them scores.
  void ambiguousGapMatchAcceptsEveryOrder() {
    // "go" and "go go" can fill the first two gaps in either order before "home", and "the" is
    // left over, so two pairings are right.
    const ProblemSet set = BuildSet(u"Extra", {{u"行く（1語不要）",
                                                u"We go go go home.",
                                                {u"go", u"go go", u"home", u"the"},
                                                u".",
                                                u"We"}});
    const SetCheck check = CheckSet(set);
    const std::string item = QtiItem(check.problems[0], "Q001");
    // Each qti-multiple is one accepted set of pairs, read back without separators: "C1 G1C2 G2C3
    // G3" is C1 to G1, C2 to G2, C3 to G3.
    QCOMPARE(Read(item, "qti-multiple").texts, (QStringList{"C1 G1C2 G2C3 G3", "C2 G1C1 G2C3 G3"}));
    QCOMPARE(Read(item, "qti-response-processing", "template").attributes, QStringList{""});
  }

  void shownOrderIsNeverAnAnswer_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("shown");  // identifiers
    // The stored order is not an answer, so the item shows the choices exactly as stored.
    QTest::newRow("shuffled: stored order")
        << "I like red and blue." << QStringList{"red and", "like", "blue"}
        << QStringList{"C1", "C2", "C3"};
    // The stored order "like, red and, blue" is the answer, so the item shows it rotated by one:
    // C2, C3, C1.
    QTest::newRow("unshuffled: rotated")
        << "I like red and blue." << QStringList{"like", "red and", "blue"}
        << QStringList{"C2", "C3", "C1"};
    // The rotation of an unshuffled pair is the other answer: keep it.
    QTest::newRow("every order right")
        << "I no no no." << QStringList{"no no", "no"} << QStringList{"C1", "C2"};
    // "a a b": the rotation "a b a" is no answer.
    QTest::newRow("equal choices, unshuffled")
        << "I a a b." << QStringList{"a", "a", "b"} << QStringList{"C2", "C3", "C1"};
  }
  // Builds a one-problem set from the row and checks the order of the item's choice identifiers.
  void shownOrderIsNeverAnAnswer() {
    QFETCH(QString, english);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, shown);
    const std::u16string sentence = english.toStdU16String();
    std::vector<std::u16string> texts;
    for (const QString& c : choices) texts.push_back(c.toStdU16String());
    // The pointers point into `texts`, which is not touched again after this, so they stay valid
    // through BuildSet.
    std::vector<const char16_t*> pointers;
    for (const std::u16string& t : texts) pointers.push_back(t.c_str());
    const ProblemSet set = BuildSet(u"T", {{u"和文", sentence.c_str(), pointers, u".", u"I"}});
    const SetCheck check = CheckSet(set);
    QCOMPARE(Read(QtiItem(check.problems[0], "Q001"), "qti-simple-choice", "identifier").attributes,
             shown);
  }

  // The check lists only the first few orders; the item still has all 24.
  void itemMatchesMoreOrdersThanTheCheckLists() {
    // Four equal "go" choices and an empty start: every one of the 4! = 24 identifier orders
    // rebuilds the sentence.
    const ProblemSet set =
        BuildSet(u"Equal", {{u"四つ", u"go go go go.", {u"go", u"go", u"go", u"go"}, u".", u""}});
    const SetCheck check = CheckSet(set);
    QVERIFY(check.problems[0].answer.orders.size() < 24);
    const QStringList orders = Read(QtiItem(check.problems[0], "Q001"), "qti-ordered").texts;
    QCOMPARE(orders.size(), 24);
    // All 24 orders are distinct, so none is repeated to make up the count.
    QCOMPARE(QSet<QString>(orders.begin(), orders.end()).size(), 24);
  }

  void packageNamesEveryFileInTheManifest() {
    const ProblemSet set = SmallSet();
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Qti);
    // The expected entries in package order: the manifest first, then the test, then one file per
    // item.
    const std::vector<ZipEntry> files = QtiPackageFiles(plan, "Unit \"1\" & <2>");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The same plan is written into an in-memory buffer, to be read back as a real archive.
    WriteQtiPackage(plan, "Unit \"1\" & <2>", buffer);
    const QByteArray bytes = buffer.data();

    // Read the archive back with libzip: every entry, byte for byte.
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip does not own the bytes, so `bytes` must outlive the archive, which is
    // closed below.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    // ZIP_CHECKCONS makes libzip run extra consistency checks on the archive as it opens it.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    QVERIFY(archive);
    QCOMPARE(zip_get_num_entries(archive, 0), static_cast<zip_int64_t>(files.size()));
    QStringList inZip;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      const auto index = static_cast<zip_uint64_t>(i);
      zip_stat_t stat;
      QCOMPARE(zip_stat_index(archive, index, 0, &stat), 0);
      // The buffer is sized from the entry's uncompressed size, so a short read shows up in the
      // comparison below.
      std::string content(static_cast<std::size_t>(stat.size), '\0');
      zip_file_t* file = zip_fopen_index(archive, index, 0);
      QCOMPARE(zip_fread(file, content.data(), stat.size), static_cast<zip_int64_t>(stat.size));
      zip_fclose(file);
      QCOMPARE(QByteArray::fromStdString(content), QByteArray::fromStdString(files[index].bytes()));
      // Every entry is stored deflated, not stored raw.
      QCOMPARE(stat.comp_method, static_cast<zip_uint16_t>(ZIP_CM_DEFLATE));
      inZip << QString::fromUtf8(stat.name);
    }
    zip_close(archive);

    // The manifest lists every file but itself, so its own name is put first to match the
    // archive's order.
    QStringList named = Read(files[0].bytes(), "file", "href").attributes;
    named.prepend("imsmanifest.xml");
    QCOMPARE(inZip, named);
    QCOMPARE(inZip,
             (QStringList{"imsmanifest.xml", "test.xml", "items/Q001.xml", "items/Q002.xml"}));
    // The title read back through the XML reader equals the original, so its quote, ampersand and
    // brackets were escaped and not lost.
    QCOMPARE(Read(files[1].bytes(), "qti-assessment-test", "title").attributes,
             QStringList{"Unit \"1\" & <2>"});
    QCOMPARE(Read(files[1].bytes(), "qti-assessment-item-ref", "href").attributes,
             (QStringList{"items/Q001.xml", "items/Q002.xml"}));
  }
};

QTEST_APPLESS_MAIN(QtiPackageTest)
#include "qti_package_test.moc"
