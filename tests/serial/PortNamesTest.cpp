/*
 * Checks how a Windows device path becomes a port number and how that number becomes a device on
 * this machine. The second test builds a program folder and a device tree in a temporary folder
 * and makes both current through process-wide settings, which it puts back at the end. Lookups are
 * repeated after the tree changes, to show that no earlier answer is kept.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/comm/PortNames.h"
#include "platform/comm/PortResolver.h"
#include "platform/core/ProgramFolder.h"

namespace {

TEST(ComPortNumber, TakesOnlyTheWindowsDevicePathOfAPort) {
    EXPECT_EQ(ComPortNumber("\\\\.\\COM1"), 1);
    EXPECT_EQ(ComPortNumber("\\\\.\\COM99999999"), 99999999);
    // Refused are zero, a leading zero, a missing number, text after the number, a missing prefix,
    // another device and a sign.
    for (const char* path : {"\\\\.\\COM0", "\\\\.\\COM01", "\\\\.\\COM", "\\\\.\\COM3x", "COM3",
                             "\\\\.\\LPT1", "/dev/ttyS0", "\\\\.\\COM-1"})
        EXPECT_FALSE(ComPortNumber(path)) << path;
}

TEST(DeviceOfComPort, ResolvesEachTimeInTheDataFolderAndTheMachinesTree) {
    // Only names are looked at here: nothing is opened.
    QTemporaryDir folder;
    const QString root = folder.path();
    const auto write = [&](const char* name, const char* text) {
        const QString path = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // An empty text writes 0 bytes, which is still a success; only a negative result is a
        // failure.
        return file.open(QIODevice::WriteOnly) && file.write(text) >= 0;
    };
    // A UART with hardware behind it, and a cable pinned by a link.
    ASSERT_TRUE(write("tree/sys/class/tty/ttyS2/type", "4\n") && write("tree/dev/ttyS2", "") &&
                write("cable", ""));
    QDir(root).mkdir(QStringLiteral("ports"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/cable"), root + QStringLiteral("/ports/COM3")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/ports/COM4")));
    const TDeviceTree saved = MachineDeviceTree();
    SetMachineDeviceTree({(root + QStringLiteral("/tree/sys")).toStdString(),
                          (root + QStringLiteral("/tree/dev")).toStdString()});
    SetProgramFolder(root);

    EXPECT_EQ(DeviceOfComPort("\\\\.\\COM3"), (root + QStringLiteral("/ports/COM3")).toStdString());
    EXPECT_FALSE(DeviceOfComPort("\\\\.\\COM4")) << "a dangling link: that device, missing";
    // COM1 has no link, so it gets the first device with hardware, ttyS2. COM2 would need a second
    // one.
    EXPECT_EQ(DeviceOfComPort("\\\\.\\COM1"),
              (root + QStringLiteral("/tree/dev/ttyS2")).toStdString());
    EXPECT_FALSE(DeviceOfComPort("\\\\.\\COM2"));
    EXPECT_FALSE(DeviceOfComPort("\\\\.\\COM0"));
    // This is 2^32 + 1: cut to 32 bits it would become 1 and wrongly give COM1's device.
    EXPECT_FALSE(DeviceOfComPort("\\\\.\\COM4294967297"));
    // A device that comes while the program runs is found at the next look.
    ASSERT_TRUE(write("tree/sys/class/tty/ttyS5/type", "4\n") && write("tree/dev/ttyS5", ""));
    EXPECT_EQ(DeviceOfComPort("\\\\.\\COM2"),
              (root + QStringLiteral("/tree/dev/ttyS5")).toStdString());

    SetProgramFolder(QString());
    SetMachineDeviceTree(saved);
}

}  // namespace
