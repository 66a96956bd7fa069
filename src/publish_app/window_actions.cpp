#include "publish_app/window_actions.h"

#include "publish/output_table.h"
#include "publish_app/output_actions.h"
#include "publish_app/page_options_dialog.h"
#include "publish_app/worksheet_print_action.h"

const std::vector<WindowAction>& WindowActions() {
  // One button per output of the table; the worksheet's goes to its print
  // preview, where the teacher prints or saves it, and the page's first asks
  // what the page offers.
  static const std::vector<WindowAction> table = [] {
    std::vector<WindowAction> actions;
    for (const OutputType& type : OutputTypes()) {
      if (type.kind == OutputKind::Worksheet) {
        actions.push_back({type.button, u"ワークシートの印刷プレビュー", PreviewWorksheetFor});
        continue;
      }
      if (TakesPageOptions(type.kind)) {
        actions.push_back(
            {type.button, type.caption,
             [&type](QWidget* window, const QString& setPath, const ProblemChoice& chosen) {
               if (const std::optional<PageOptions> options = ChoosePageOptions(window))
                 RunOutputAction(window, setPath, type, *options, chosen);
             }});
        continue;
      }
      actions.push_back(
          {type.button, type.caption,
           [&type](QWidget* window, const QString& setPath, const ProblemChoice& chosen) {
             RunOutputAction(window, setPath, type, {}, chosen);
           }});
    }
    return actions;
  }();
  return table;
}
