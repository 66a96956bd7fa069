/*
 * Runs the shared export path for the Moodle target, with ".xml" as the output's extension.
 */
#include "publish_app/moodle_command.h"

#include "publish_app/export_command.h"

int RunMoodle(const QStringList& arguments) {
  return RunExport(ExportTarget::Moodle, arguments, ".xml");
}
