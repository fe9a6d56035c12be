#include "platform/comm/PortNames.h"

#include <sys/stat.h>

#include "platform/core/DataFolder.h"

namespace {

constexpr char kComPrefix[] = "\\\\.\\COM";
constexpr std::size_t kMaxDigits = 18;  // keeps the number inside long long

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<long long> ComPortNumber(const std::string& windowsPath) {
    const std::string prefix = kComPrefix;
    if (windowsPath.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string digits = windowsPath.substr(prefix.size());
    if (digits.empty() || digits.size() > kMaxDigits || digits[0] == '0')
        return std::nullopt;
    long long number = 0;
    for (char c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::optional<std::string> DeviceOfComPort(const std::string& windowsPath) {
    const std::optional<long long> number = ComPortNumber(windowsPath);
    if (!number)
        return std::nullopt;
    // Without the data folder there is no rule to follow: no device is
    // guessed in its place.
    const std::optional<std::string> link = DataFilePath("ports/COM" + std::to_string(*number));
    if (!link)
        return std::nullopt;
    struct stat info {};
    // The link counts even when it dangles: it names the device, which is missing.
    if (::lstat(link->c_str(), &info) == 0)
        return link;
    return "/dev/ttyS" + std::to_string(*number - 1);
}
