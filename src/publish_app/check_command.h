#pragma once

#include <QStringList>

// quorvel-publish check [--json] FILE...
int RunCheck(const QStringList& arguments);
