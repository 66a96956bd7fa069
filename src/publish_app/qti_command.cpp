/*
 * Runs the QTI export through RunExport, with .zip as the output suffix.
 */
#include "publish_app/qti_command.h"

#include "publish_app/export_command.h"

int RunQti(const QStringList& arguments) { return RunExport(ExportTarget::Qti, arguments, ".zip"); }
