// The Windows form of the port survey: COMn is the system's own port, and the
// system lists the ports it has in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM (the
// value's name is the device, its data the port's name). A port's name is the
// one Device Manager shows (for example "USB Serial Port (COM3)"), else that
// device name; nothing is opened, since an open raises DTR and RTS.
#include <windows.h>
// windows.h first: setupapi.h and devguid.h build on it.
#include <devguid.h>
#include <setupapi.h>

#include <map>
#include <vector>

#include "platform/comm/PortSurvey.h"
#include "platform/core/WideText.h"

namespace {

// The friendly names of the present ports, by their COM number.
std::map<int, std::string> FriendlyNames() {
    std::map<int, std::string> names;
    const HDEVINFO devices =
        SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        const HKEY key =
            SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        wchar_t port[32] = {};
        DWORD size = sizeof port - sizeof(wchar_t);
        DWORD type = 0;
        const bool named =
            RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(port),
                             &size) == ERROR_SUCCESS &&
            type == REG_SZ;
        RegCloseKey(key);
        if (!named || _wcsnicmp(port, L"COM", 3) != 0)
            continue;
        const int number = _wtoi(port + 3);
        wchar_t friendly[256] = {};
        if (number > 0 &&
            SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                              reinterpret_cast<BYTE*>(friendly),
                                              sizeof friendly - sizeof(wchar_t), nullptr))
            names[number] = Utf8Text(friendly);
    }
    SetupDiDestroyDeviceInfoList(devices);
    return names;
}

// The number of a port named exactly "COM" and digits (any case), from 1 to
// 255, the system's range; 0 for anything else.
int ComNumber(const std::wstring& port) {
    if (port.size() < 4 || port.size() > 6 || _wcsnicmp(port.c_str(), L"COM", 3) != 0)
        return 0;
    int number = 0;
    for (std::size_t i = 3; i < port.size(); ++i) {
        if (port[i] < L'0' || port[i] > L'9')
            return 0;
        number = number * 10 + (port[i] - L'0');
    }
    return port[3] != L'0' && number <= 255 ? number : 0;
}

// The device of each port the system lists, by its COM number. Values that
// are no text, name no COMn, or are longer than a path are passed over; of
// two devices that claim one number, the first listed keeps it.
std::map<int, std::string> SerialCommDevices() {
    std::map<int, std::string> devices;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return devices;
    // Room for one character more than a path on either side, so that a
    // longer value shows as too long and is skipped.
    std::vector<wchar_t> name(MAX_PATH + 2);
    std::vector<BYTE> data((MAX_PATH + 2) * sizeof(wchar_t));
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = DWORD(name.size());
        DWORD dataSize = DWORD(data.size());
        DWORD type = 0;
        const LONG result =
            RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ || nameLength == 0 || nameLength > MAX_PATH)
            continue;  // ERROR_MORE_DATA: a name or data too long for a path
        std::wstring port(reinterpret_cast<const wchar_t*>(data.data()),
                          dataSize / sizeof(wchar_t));
        while (!port.empty() && port.back() == L'\0') port.pop_back();
        if (port.size() > MAX_PATH)
            continue;
        const int number = ComNumber(port);
        if (number > 0 && devices.count(number) == 0)
            devices[number] = Utf8Text(std::wstring(name.data(), nameLength).c_str());
    }
    RegCloseKey(key);
    return devices;
}

}  // namespace

std::vector<TPortSurvey> SurveyComPorts(int count, const std::string&) {
    const std::map<int, std::string> devices = SerialCommDevices();
    const std::map<int, std::string> friendly = devices.empty() ? devices : FriendlyNames();
    std::vector<TPortSurvey> survey;
    for (int n = 1; n <= count; ++n) {
        TPortSurvey port;
        port.number = n;
        if (const auto device = devices.find(n); device != devices.end()) {
            const auto it = friendly.find(n);
            port.name = it != friendly.end() ? it->second : device->second;
            // Whether another program holds it shows only when it is opened.
            port.state = TPortState::Free;
        }
        survey.push_back(port);
    }
    return survey;
}
