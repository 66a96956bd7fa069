#pragma once

#include <QString>

// Runs the companion window, on `file` when one is given, until it closes;
// answers the exit status.
int RunPublishWindow(int& argc, char** argv, const QString& file);
