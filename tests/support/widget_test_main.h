#pragma once

#include <QtTest>

#include "platform/t_application.h"
#include "ui/application_setup.h"

// A test main for widget tests: the program's own application object with
// the program's own set-up.
#define QUORVEL_UI_TEST_MAIN(TestClass)     \
  int main(int argc, char** argv) {         \
    TApplication app(argc, argv);           \
    SetUpApplication();                     \
    TestClass test;                         \
    QTEST_SET_MAIN_SOURCE_PATH              \
    return QTest::qExec(&test, argc, argv); \
  }
