#pragma once

#include <QStringList>

// quorvel-publish qti FILE [-o OUT.zip]: a QTI 3.0 content package.
int RunQti(const QStringList& arguments);
