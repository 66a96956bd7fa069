#pragma once

#include <QStringList>

// quorvel-publish page FILE -o OUT.html
int RunPage(const QStringList& arguments);
