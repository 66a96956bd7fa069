#include "publish_app/worksheet_preview.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <memory>

#include "platform/cp932.h"
#include "publish/worksheet_layout.h"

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
int PdfPages(const ProblemSet& set, const SetCheck& check, WorksheetParts parts) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    UseWorksheetPage(pdf);
    PaintWorksheet(pdf, set, check, parts);
  }
  return static_cast<int>(buffer.data().count("/Type /Page\n"));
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
    std::unique_ptr<QPrintPreviewDialog> dialog(MakeWorksheetPreview(nullptr, set, check, parts));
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
};

QTEST_MAIN(WorksheetPreviewTest)
#include "worksheet_preview_test.moc"
