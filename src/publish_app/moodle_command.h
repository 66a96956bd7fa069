#pragma once

#include <QStringList>

// quorvel-publish moodle FILE [-o OUT.xml]: Moodle XML ordering questions.
int RunMoodle(const QStringList& arguments);
