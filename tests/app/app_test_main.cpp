// Entry of the app's integration tests: one QGuiApplication on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>

#include "app_harness.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // CTest sets it; a test run by hand or listed at build time needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QGuiApplication application(argc, argv);
    nonogram::app::testing::fail_on_app_warnings();
    return RUN_ALL_TESTS();
}
