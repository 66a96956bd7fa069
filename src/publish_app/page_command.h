#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "publish/problem_set.h"
#include "publish/set_check.h"

// quorvel-publish page FILE -o OUT.html
int RunPage(const QStringList& arguments);

// Writes the practice page of a checked set through QSaveFile; an error
// message when it fails, and then the old file at the path is untouched.
std::optional<QString> SavePracticePage(const QString& path, const ProblemSet& set,
                                        const SetCheck& check);
