/*
 * Sorts a path by its stat mode, and only for a character device goes on to compare its device
 * number with the ranges in /proc/tty/drivers. The table is read afresh for each such query, so a
 * driver loaded meanwhile is seen. Nothing is kept between calls.
 */
#include "platform/comm/DeviceKind.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

struct TNumberRange {
    unsigned majorNumber;
    unsigned firstMinor;
    unsigned lastMinor;
};

// The device numbers of the system's terminal drivers: one line a driver,
// "name node major minor[-minor] type" (serial ports, pseudo-terminals,
// consoles, USB adapters whatever their major). None when the table cannot
// be read.
std::optional<std::vector<TNumberRange>> TerminalNumbers() {
    std::ifstream table("/proc/tty/drivers");
    if (!table)
        return std::nullopt;
    std::vector<TNumberRange> ranges;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string name, node, minors;
        unsigned majorNumber = 0;
        if (!(fields >> name >> node >> majorNumber >> minors))
            continue;
        std::istringstream minorText(minors);
        unsigned first = 0, last = 0;
        char dash = 0;
        if (!(minorText >> first))
            continue;
        // "64-95" gives 64 to 95; a lone "5" leaves no dash to read, so the range is 5 to 5.
        last = (minorText >> dash >> last) && dash == '-' ? last : first;
        ranges.push_back({majorNumber, first, last});
    }
    // An empty list would match no number and make every terminal a CharacterDevice, so it counts
    // as an unreadable table.
    if (ranges.empty())
        return std::nullopt;
    return ranges;
}

bool IsTerminalNumber(dev_t number) {
    const std::optional<std::vector<TNumberRange>> ranges = TerminalNumbers();
    if (!ranges)
        return true;
    for (const TNumberRange& range : *ranges)
        if (major(number) == range.majorNumber && minor(number) >= range.firstMinor &&
            minor(number) <= range.lastMinor)
            return true;
    return false;
}

}  // namespace

TDeviceKind KindOfDevice(const std::string& path) {
    struct stat info {};
    // Any stat failure ends here, a folder that may not be searched or a dangling link included.
    if (::stat(path.c_str(), &info) != 0)
        return TDeviceKind::Missing;
    // st_rdev is the number of the device itself; st_dev would be that of the filesystem holding
    // the node.
    if (S_ISCHR(info.st_mode))
        return IsTerminalNumber(info.st_rdev) ? TDeviceKind::Terminal
                                              : TDeviceKind::CharacterDevice;
    if (S_ISDIR(info.st_mode))
        return TDeviceKind::Folder;
    if (S_ISREG(info.st_mode))
        return TDeviceKind::RegularFile;
    if (S_ISFIFO(info.st_mode))
        return TDeviceKind::Fifo;
    return TDeviceKind::Other;
}
