#include "publish_app/window/window_actions.h"

#include "publish/run/output_table.h"
#include "publish_app/window/output_actions.h"
#include "publish_app/window/page_options_dialog.h"
#include "publish_app/window/worksheet_print_action.h"

namespace {

// The options a save-file output asks for first, by its row's dialog;
// nothing when the teacher cancelled. The worksheet's dialog belongs to
// its print preview.
std::optional<OutputOptions> AskOptions(QWidget* window, const OutputType& type,
                                        const ProblemChoice& chosen) {
  OutputOptions options;
  options.chosen = chosen;
  if (type.asks == WindowOptions::Page) {
    const std::optional<PageOptions> page = ChoosePageOptions(window);
    if (!page) return std::nullopt;
    options.page = *page;
  }
  return options;
}

}  // namespace

const std::vector<WindowAction>& WindowActions() {
  // One button per output the window offers, in the table's order: a
  // print preview, where the teacher prints or saves, or a save dialog
  // after the row's options.
  static const std::vector<WindowAction> table = [] {
    std::vector<WindowAction> actions;
    for (const OutputType& type : OutputTypes()) {
      switch (type.offer) {
        case WindowOffer::None:
          break;
        case WindowOffer::PrintPreview:
          actions.push_back(
              {type.button, type.accessibleName,
               [&type](QWidget* window, const QString& setPath, const ProblemChoice& chosen) {
                 PreviewWorksheetFor(window, setPath, type, chosen);
               }});
          break;
        case WindowOffer::SaveFile:
          actions.push_back(
              {type.button, type.accessibleName,
               [&type](QWidget* window, const QString& setPath, const ProblemChoice& chosen) {
                 if (const std::optional<OutputOptions> options = AskOptions(window, type, chosen))
                   RunOutputAction(window, setPath, type, *options);
               }});
          break;
      }
    }
    return actions;
  }();
  return table;
}
