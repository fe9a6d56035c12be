// The Windows form of what a port name names, looked at without opening it.
#include <windows.h>

#include <QString>

#include "platform/comm/DeviceKind.h"

TDeviceKind KindOfDevice(const std::string& path) {
    const std::wstring wide = QString::fromStdString(path).toStdWString();
    // "\\.\NAME" is a device of the system's, known by its name alone.
    const std::wstring devicePrefix = L"\\\\.\\";
    if (wide.compare(0, devicePrefix.size(), devicePrefix) == 0) {
        wchar_t target[512] = {};
        const std::wstring name = wide.substr(devicePrefix.size());
        return QueryDosDeviceW(name.c_str(), target, DWORD(std::size(target)))
                   ? TDeviceKind::CharacterDevice
                   : TDeviceKind::Missing;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TDeviceKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TDeviceKind::Folder : TDeviceKind::Other;
}
