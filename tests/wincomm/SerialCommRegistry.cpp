/*
 * Fills the registry's list of serial ports for a test and empties it again. The same table goes
 * to both calls: one writes its entries, the other deletes them by name, while the key itself
 * stays.
 */
#include "wincomm/SerialCommRegistry.h"

#include <windows.h>

namespace {

const wchar_t kSerialComm[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";

}  // namespace

bool ListSerialPorts(const std::vector<TSerialCommValue>& values, std::string& error) {
    HKEY key = nullptr;
    // HARDWARE is volatile: a key under it must be too.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSerialComm, 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        error = "cannot make the SERIALCOMM key";
        return false;
    }
    DWORD count = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                     nullptr, nullptr, nullptr);
    // Writing starts only from an empty list, so entries already there never mix with the test's
    // own.
    bool ok = count == 0;
    if (!ok)
        error = "the test prefix lists serial ports of its own";
    for (const TSerialCommValue& v : values) {
        if (!ok)
            break;
        const DWORD number = 1;
        // A REG_SZ size is in bytes and includes the terminating null: "COM7" is 5 wide
        // characters, 10 bytes.
        const LONG result =
            v.isText ? RegSetValueExW(key, v.name.c_str(), 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(v.port.c_str()),
                                      DWORD((v.port.size() + 1) * sizeof(wchar_t)))
                     : RegSetValueExW(key, v.name.c_str(), 0, REG_DWORD,
                                      reinterpret_cast<const BYTE*>(&number), sizeof number);
        // Values written before the failure stay in the key until UnlistSerialPorts deletes them.
        if (result != ERROR_SUCCESS) {
            error = "cannot write a value: error " + std::to_string(result);
            ok = false;
        }
    }
    RegCloseKey(key);
    return ok;
}

void UnlistSerialPorts(const std::vector<TSerialCommValue>& values) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSerialComm, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    // Results are ignored, so a name that was never written does not stop the rest.
    for (const TSerialCommValue& v : values) RegDeleteValueW(key, v.name.c_str());
    RegCloseKey(key);
}

std::wstring LongerThanAPath(wchar_t fill) {
    // MAX_PATH is 260, so this gives 261 characters.
    return std::wstring(MAX_PATH + 1, fill);
}
