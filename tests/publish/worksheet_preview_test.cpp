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
int PdfPages(const ProblemSet& set, const SetCheck& check, bool withKey) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    UseWorksheetPage(pdf);
    PaintWorksheet(pdf, set, check, withKey);
  }
  return static_cast<int>(buffer.data().count("/Type /Page\n"));
}

}  // namespace

class WorksheetPreviewTest : public QObject {
  Q_OBJECT
 private slots:
  void previewShowsTheSheetAndKeyPages_data() {
    QTest::addColumn<bool>("withKey");
    QTest::newRow("sheet") << false;
    QTest::newRow("sheet and key") << true;
  }
  void previewShowsTheSheetAndKeyPages() {
    QFETCH(bool, withKey);
    const ProblemSet set = NumberedSet(40);
    const SetCheck check = CheckSet(set);
    std::unique_ptr<QPrintPreviewDialog> dialog(MakeWorksheetPreview(nullptr, set, check, withKey));
    dialog->show();
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    QVERIFY(preview != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(preview->pageCount() > 0, 20000);
    QCOMPARE(preview->pageCount(), PdfPages(set, check, withKey));
    QVERIFY(preview->pageCount() > (withKey ? 2 : 1));
  }
};

QTEST_MAIN(WorksheetPreviewTest)
#include "worksheet_preview_test.moc"
