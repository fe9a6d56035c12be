#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "support/TestProcess.h"

// The test main of the window's programs: the window's application object.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareTestProcess();
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
