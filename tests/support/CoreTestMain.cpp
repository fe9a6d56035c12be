#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/TestProcess.h"

// The test main of the programs without a window: Qt Core alone.
int main(int argc, char** argv) {
    PrepareTestProcess();
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
