#pragma once
#include <optional>
#include <string>

// COM port names on Linux. "\\.\COMn" (n a positive decimal number without
// leading zeros) names the device that the symbolic link ports/COMn in the
// program's folder points to; without such a link it is /dev/ttyS(n-1). The
// link is looked up by the folder's exact bytes.

// The port number of "\\.\COMn", or nothing when the path has another form.
std::optional<long long> ComPortNumber(const std::string& windowsPath);

// The Linux device of "\\.\COMn", or nothing when the path has another form
// or the program's folder is unknown.
std::optional<std::string> DeviceOfComPort(const std::string& windowsPath);
