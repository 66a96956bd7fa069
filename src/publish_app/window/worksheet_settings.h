#pragma once

#include <QString>
#include <optional>

#include "publish/output/worksheet_options.h"

// The worksheet dialog's choices for each set, kept by the companion in its
// own settings file (the set and the editor keep none), under the set's
// canonical path: the same set opened by another path or through a link
// finds them. With its seed, a later print job deals the versions as the
// earlier one did, so that a key printed afterwards matches the sheets.
std::optional<WorksheetOptions> RememberedWorksheet(const QString& setPath);
void RememberWorksheet(const QString& setPath, const WorksheetOptions& options);
