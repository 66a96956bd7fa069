#include <QTest>

#include "publish_app/export_actions.h"

class ExportActionsTest : public QObject {
  Q_OBJECT
 private slots:
  void summarySaysWhatWasWrittenAndLeftOut() {
    ExportOutcome outcome;
    outcome.exported = 5;
    outcome.leftOut = 1;
    outcome.notices = {
        {Severity::Error, "rebuild", 3,
         QStringLiteral("選択枝のどの順でも英文になりません（書き出しません）")},
        {Severity::Note, "ambiguous", 4, QStringLiteral("正解の順が 2 通りあります")}};
    QCOMPARE(
        ExportSummary(outcome, QStringLiteral("/tmp/set.zip")),
        QStringLiteral(
            "5 問を /tmp/set.zip に書き出しました。\n1 問は書き出していません（詳細を参照）。"));
    QCOMPARE(ExportDetails(outcome),
             QStringLiteral("問題 3: 選択枝のどの順でも英文になりません（書き出しません）\n問題 4: "
                            "正解の順が 2 通りあります"));
  }

  void failureSaysNothingWasWritten() {
    ExportOutcome outcome;
    outcome.failure = QStringLiteral("書き出せる問題がありません");
    QCOMPARE(ExportSummary(outcome, QStringLiteral("x.xml")),
             QStringLiteral("書き出せる問題がありません。書き出していません。"));
  }
};

QTEST_APPLESS_MAIN(ExportActionsTest)
#include "export_actions_test.moc"
