#pragma once
#include <optional>
#include <string>

// COM port names on Linux. "\\.\COMn" (n a positive decimal number without
// leading zeros) names the device that the port resolver finds for COMn
// (PortResolver.h), the ports/ links looked up in the data folder by its exact
// bytes.

// The port number of "\\.\COMn", or nothing when the path has another form.
std::optional<long long> ComPortNumber(const std::string& windowsPath);
// "\\.\COMn", the system's name of port n.
std::string ComPortPath(long long number);

// The device of "\\.\COMn", or nothing when the path has another form. On
// Linux also nothing when the data folder is unknown or COMn is missing; on
// Windows it is the name itself, the system's own port.
std::optional<std::string> DeviceOfComPort(const std::string& windowsPath);
