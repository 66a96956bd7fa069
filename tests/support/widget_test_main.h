#pragma once

#include <QtTest>

#include "platform/t_application.h"
#include "ui/window_fonts.h"

// A test main for widget tests: the program's own application object, its
// title and fonts, as the real start-up sets them.
#define QUORVEL_UI_TEST_MAIN(TestClass)                             \
  int main(int argc, char** argv) {                                 \
    TApplication app(argc, argv);                                   \
    TApplication::SetTitle(QStringLiteral("Quorvel ver1.0"));       \
    InstallWindowFaceSubstitutes();                                 \
    TestClass test;                                                 \
    QTEST_SET_MAIN_SOURCE_PATH                                      \
    return QTest::qExec(&test, argc, argv);                         \
  }
