#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/comm/PortResolver.h"
#include "platform/ui/Application.h"

const TDeviceTree kNoDeviceTree{"/nonexistent/kestrune-test/sys", "/nonexistent/kestrune-test/dev"};

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No test finds the machine's own serial devices: a port is what a test links.
    SetMachineDeviceTree(kNoDeviceTree);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
