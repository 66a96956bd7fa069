#include "publish_app/window_actions.h"

#include "publish_app/export_actions.h"
#include "publish_app/learner_actions.h"

const std::vector<WindowAction>& WindowActions() {
  // One line per button; the publishing commands add theirs here.
  static const std::vector<WindowAction> table{
      {u"練習ページ (&P)", u"練習ページを書き出す", WritePracticePageFor},
      {u"ワークシート (&W)", u"ワークシートの印刷プレビュー", PreviewWorksheetFor},
      {u"QTI (&Q)", u"QTI 3.0 パッケージに書き出す", ExportQtiFromWindow},
      {u"Moodle (&M)", u"Moodle XML に書き出す", ExportMoodleFromWindow},
  };
  return table;
}
