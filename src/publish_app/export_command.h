#pragma once

#include <QStringList>

#include "publish/export_plan.h"

// quorvel-publish qti|moodle FILE [-o OUT]: exports FILE to OUT (by default
// FILE's name with `extension`). Problems left out are named on stderr as
// "FILE:N: severity: [rule] message" lines. Exit status: 0 every problem
// written, 1 written with some left out, 2 nothing written (bad arguments,
// FILE unreadable, OUT the same file as FILE, no problem to export, OUT
// not writable).
int RunExport(ExportTarget format, const QStringList& arguments, const char* extension);
