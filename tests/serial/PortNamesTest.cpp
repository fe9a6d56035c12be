#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/comm/PortNames.h"
#include "platform/ui/Application.h"

namespace {

TEST(ComPortNumber, TakesOnlyTheWindowsDevicePathOfAPort) {
    EXPECT_EQ(ComPortNumber("\\\\.\\COM1"), 1);
    EXPECT_EQ(ComPortNumber("\\\\.\\COM99999999"), 99999999);
    for (const char* path : {"\\\\.\\COM0", "\\\\.\\COM01", "\\\\.\\COM", "\\\\.\\COM3x", "COM3",
                             "\\\\.\\LPT1", "/dev/ttyS0", "\\\\.\\COM-1"})
        EXPECT_FALSE(ComPortNumber(path)) << path;
}

TEST(DeviceOfComPort, FollowsTheLinkInThePortsFolderElseTheSerialDevice) {
    // Only the names are looked at here: nothing is opened.
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("ports"));
    const QString link = folder.path() + QStringLiteral("/ports/COM3");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/kestrune-missing"), link));
    SetProgramFolder(folder.path());
    EXPECT_EQ(DeviceOfComPort("\\\\.\\COM3"), link.toStdString());
    EXPECT_EQ(DeviceOfComPort("\\\\.\\COM4"), "/dev/ttyS3");
    EXPECT_EQ(DeviceOfComPort("\\\\.\\COM1"), "/dev/ttyS0");
    EXPECT_FALSE(DeviceOfComPort("\\\\.\\COM0"));
    SetProgramFolder(QString());
}

}  // namespace
