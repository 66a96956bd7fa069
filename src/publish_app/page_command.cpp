#include "publish_app/page_command.h"

#include "publish/practice_page.h"
#include "publish_app/publish_output.h"

int RunPage(const QStringList& arguments) {
  return RunPublish(arguments, false, "page FILE -o OUT.html",
                    [](const PublishArguments& parsed, const ProblemSet& set,
                       const SetCheck& check) -> std::optional<QString> {
                      return SaveBytes(parsed.output, PracticePage(set, check));
                    });
}
