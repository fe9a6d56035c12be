// The Windows form of the port survey: COMn is the system's own port. Its name
// is the one Device Manager shows (for example "USB Serial Port (COM3)"), else
// the system's device name; nothing is opened, since an open raises DTR and RTS.
#include <windows.h>
// windows.h first: setupapi.h and devguid.h build on it.
#include <devguid.h>
#include <setupapi.h>

#include <QString>
#include <map>

#include "platform/comm/PortSurvey.h"

namespace {

std::string Utf8(const wchar_t* text) {
    return QString::fromWCharArray(text).toStdString();
}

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
            names[number] = Utf8(friendly);
    }
    SetupDiDestroyDeviceInfoList(devices);
    return names;
}

}  // namespace

std::vector<TPortSurvey> SurveyComPorts(int count, const std::string&) {
    const std::map<int, std::string> friendly = FriendlyNames();
    std::vector<TPortSurvey> survey;
    for (int n = 1; n <= count; ++n) {
        TPortSurvey port;
        port.number = n;
        const std::wstring name = L"COM" + std::to_wstring(n);
        wchar_t target[512] = {};
        if (QueryDosDeviceW(name.c_str(), target, DWORD(std::size(target)))) {
            const auto it = friendly.find(n);
            port.name = it != friendly.end() ? it->second : Utf8(target);
            // Whether another program holds it shows only when it is opened.
            port.state = TPortState::Free;
        }
        survey.push_back(port);
    }
    return survey;
}
