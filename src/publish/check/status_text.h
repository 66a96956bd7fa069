#pragma once

#include <QString>
#include <optional>

#include "publish/check/set_check.h"

// The status word the teacher reads for a problem whose worst finding is
// `worst` ("OK", "エラー", "警告", "注記"), or for a finding's severity: the
// window's table and findings, the import's preview and the table's 判定
// column all say it so.
QString StatusText(std::optional<Severity> worst);
