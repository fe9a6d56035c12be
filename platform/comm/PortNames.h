#pragma once
#include <optional>
#include <string>

// COM port names on Linux. "\\.\COMn" (n a positive decimal number without
// leading zeros) names the device that the port resolver finds for COMn
// (PortResolver.h), the ports/ links looked up in the data folder by its exact
// bytes.

// The port number of "\\.\COMn", or nothing when the path has another form.
std::optional<long long> ComPortNumber(const std::string& windowsPath);

// The Linux device of "\\.\COMn", or nothing when the path has another form,
// the data folder is unknown or COMn is missing (defined with the resolver).
std::optional<std::string> DeviceOfComPort(const std::string& windowsPath);
