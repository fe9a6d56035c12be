/*
 * Classifies a path by the file type in its stat data.
 */
#include "platform/comm/DeviceKind.h"

#include <sys/stat.h>

TDeviceKind KindOfDevice(const std::string& path) {
    struct stat info {};
    // Any failure counts as Missing, a path with an unsearchable folder as well as an absent name.
    if (::stat(path.c_str(), &info) != 0)
        return TDeviceKind::Missing;
    if (S_ISCHR(info.st_mode))
        return TDeviceKind::CharacterDevice;
    if (S_ISDIR(info.st_mode))
        return TDeviceKind::Folder;
    if (S_ISREG(info.st_mode))
        return TDeviceKind::RegularFile;
    if (S_ISFIFO(info.st_mode))
        return TDeviceKind::Fifo;
    return TDeviceKind::Other;
}
