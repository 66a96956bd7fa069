#include "publish_app/window/worksheet_preview.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <memory>

#include "platform/cp932.h"
#include "publish/common/shown_text.h"
#include "publish/worksheet/worksheet_layout.h"

namespace {

// A set of `count` problems "I am boy N." with the choices "boy N", "am".
ProblemSet NumberedSet(int count) {
  TStringList lines;
  lines.Add(cp932::FromUnicode(u"プレビューの問題集"));
  for (int n = 1; n <= count; ++n) {
    const AnsiString number = std::to_string(n);
    for (const AnsiString& line :
         {cp932::FromUnicode(u"私は少年です。"), AnsiString("I am boy " + number + "."),
          AnsiString("boy " + number), AnsiString("am"), AnsiString(), AnsiString(), AnsiString(),
          AnsiString(), AnsiString(), AnsiString("."), AnsiString("I")})
      lines.Add(line);
  }
  return ProblemSetFromLines(std::move(lines));
}

// The pages the same painting gives in a PDF (Qt writes one "/Type /Page"
// line per page).
QByteArray PdfBytes(const ProblemSet& set, const SetCheck& check, WorksheetParts parts) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    UseWorksheetPage(pdf);
    PaintWorksheet(pdf, set, PlanOutput(check, OutputKind::Worksheet), {}, parts);
  }
  return buffer.data();
}

int PdfPages(const ProblemSet& set, const SetCheck& check, WorksheetParts parts) {
  return static_cast<int>(PdfBytes(set, check, parts).count("/Type /Page\n"));
}

int PdfPages(const ProblemSet& set, const SetCheck& check, bool withKey) {
  return PdfPages(set, check, withKey ? WorksheetParts::SheetAndKey : WorksheetParts::Sheet);
}

}  // namespace

Q_DECLARE_METATYPE(WorksheetParts)

class WorksheetPreviewTest : public QObject {
  Q_OBJECT
 private slots:
  void previewShowsThePartsAsked_data() {
    QTest::addColumn<WorksheetParts>("parts");
    QTest::newRow("sheet") << WorksheetParts::Sheet;
    QTest::newRow("key") << WorksheetParts::Key;
    QTest::newRow("sheet and key") << WorksheetParts::SheetAndKey;
  }
  void previewShowsThePartsAsked() {
    QFETCH(WorksheetParts, parts);
    const ProblemSet set = NumberedSet(40);
    const SetCheck check = CheckSet(set);
    const OutputPlan plan = PlanOutput(check, OutputKind::Worksheet);
    std::unique_ptr<QPrintPreviewDialog> dialog(
        MakeWorksheetPreview(nullptr, set, plan, {}, parts));
    dialog->show();
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    QVERIFY(preview != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(preview->pageCount() > 0, 20000);
    QCOMPARE(preview->pageCount(), PdfPages(set, check, parts));
  }

  // The sheet and the key each take pages of their own: both together are
  // exactly the pages of each alone.
  void sheetAndKeyAreTheSumOfTheirParts() {
    const ProblemSet set = NumberedSet(40);
    const SetCheck check = CheckSet(set);
    const int sheet = PdfPages(set, check, WorksheetParts::Sheet);
    const int key = PdfPages(set, check, WorksheetParts::Key);
    QVERIFY(sheet > 1);
    QVERIFY(key >= 1);
    QCOMPARE(PdfPages(set, check, WorksheetParts::SheetAndKey), sheet + key);
    QCOMPARE(PdfPages(set, check, true), sheet + key);
    QCOMPARE(PdfPages(set, check, false), sheet);
  }

  // A sentence of megabytes is laid out only as far as its readable start:
  // the sheet is no bigger than one with a sentence of that start's length
  // (laid out whole, it took minutes and ran off the page).
  void aVeryLongSentenceIsCut() {
    const auto sheet = [](qsizetype length) {
      TStringList lines;
      lines.Add("title");
      for (const AnsiString& line :
           {AnsiString(static_cast<std::size_t>(length), 'a'), AnsiString("I am a boy."),
            AnsiString("am "), AnsiString("a "), AnsiString("boy"), AnsiString(), AnsiString(),
            AnsiString(), AnsiString(), AnsiString("."), AnsiString("I ")})
        lines.Add(line);
      const ProblemSet set = ProblemSetFromLines(std::move(lines));
      const SetCheck check = CheckSet(set);
      return PdfBytes(set, check, WorksheetParts::Sheet);
    };
    const QByteArray cut = sheet(4 << 20);
    QCOMPARE(cut.count("/Type /Page\n"), 1);
    QVERIFY2(cut.size() < 2 * sheet(ShownCharacters).size(),
             qPrintable(QString::number(cut.size())));
  }
};

QTEST_MAIN(WorksheetPreviewTest)
#include "worksheet_preview_test.moc"
