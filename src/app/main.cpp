#include <cstdio>
#include <exception>

#include "platform/private_settings.h"
#include "platform/t_application.h"
#include "ui/application_setup.h"
#include "ui/t_form1.h"

namespace {

// Without a display Qt ends with a plug-in trace; say it plainly instead.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs(
        "quorvel: no display to open the window on (DISPLAY is not set); start it from a desktop "
        "session, or under a virtual display with: xvfb-run -a quorvel\n",
        stderr);
    return 1;
  }
  // Outlives the application object: Qt may write its settings until then.
  const TPrivateSettings settings;
  TApplication application(argc, argv);
  try {
    SetUpApplication();
    TForm1 form;
    form.show();
    TApplication::exec();
  } catch (...) {
    TApplication::ShowException(std::current_exception());
  }
  return 0;
}
