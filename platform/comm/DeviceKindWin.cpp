// The Windows form of what a port name names, looked at without opening it.
#include <windows.h>

#include <QString>

#include "platform/comm/DeviceKind.h"

TDeviceKind KindOfDevice(const std::string& path) {
    const std::wstring wide = QString::fromStdString(path).toStdWString();
    // "\\.\NAME" names a device of the system's; whether it is there only its
    // open can tell (looking it up needs the device manager's own table).
    const std::wstring devicePrefix = L"\\\\.\\";
    if (wide.compare(0, devicePrefix.size(), devicePrefix) == 0)
        return TDeviceKind::Terminal;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TDeviceKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TDeviceKind::Folder : TDeviceKind::RegularFile;
}
