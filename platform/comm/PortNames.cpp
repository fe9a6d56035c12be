/*
 * Turns a port number into its "\\.\COMn" path and back; within eighteen digits, a positive number
 * survives the round trip unchanged.
 */
#include "platform/comm/PortNames.h"

namespace {

constexpr char kComPrefix[] = "\\\\.\\COM";
constexpr std::size_t kMaxDigits = 18;  // keeps the number inside long long

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string ComPortPath(long long number) {
    return kComPrefix + std::to_string(number);
}

std::optional<long long> ComPortNumber(const std::string& windowsPath) {
    const std::string prefix = kComPrefix;
    if (windowsPath.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string digits = windowsPath.substr(prefix.size());
    // Refusing a leading zero also refuses port 0 and leaves one spelling per port: "\\.\COM7"
    // gives 7, "\\.\COM07" gives nothing.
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
