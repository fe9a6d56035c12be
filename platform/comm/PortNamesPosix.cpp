// On Linux "\\.\COMn" stands for the device that the port resolver finds.
#include "platform/comm/PortNames.h"

#include <limits>

#include "platform/comm/PortResolver.h"
#include "platform/core/DataFolder.h"

std::optional<std::string> DeviceOfComPort(const std::string& windowsPath) {
    const std::optional<long long> number = ComPortNumber(windowsPath);
    if (!number || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    // Without the data folder there is no rule to follow: no device is
    // guessed in its place.
    const std::optional<std::string> folder = DataFolder();
    if (!folder)
        return std::nullopt;
    // Looked up afresh each time: a cable plugged in since counts.
    std::string device =
        ResolveComPort(static_cast<int>(*number), *folder, MachineDeviceTree()).device;
    if (device.empty())
        return std::nullopt;
    return device;
}
