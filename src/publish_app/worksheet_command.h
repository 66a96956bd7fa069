#pragma once

#include <QStringList>

// quorvel-publish worksheet FILE -o OUT.pdf [--key]
int RunWorksheet(const QStringList& arguments);
