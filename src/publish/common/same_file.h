#pragma once

#include <QString>

// Whether the two paths name one file, through links and relative paths
// alike: the companion never writes over the set it reads.
bool SameFile(const QString& first, const QString& second);
