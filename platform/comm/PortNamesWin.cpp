// On Windows "\\.\COMn" is the system's own name of the port: no resolver.
#include "platform/comm/PortNames.h"

std::optional<std::string> DeviceOfComPort(const std::string& windowsPath) {
    if (!ComPortNumber(windowsPath))
        return std::nullopt;
    return windowsPath;
}
