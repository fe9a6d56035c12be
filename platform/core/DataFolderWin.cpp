// The Windows answers of the data folder rule: the installer's marker, the
// user's rights, and the roaming application data folder. Paths are UTF-8
// with '/' separators, as ProgramFolder() gives them.
#include <windows.h>
// windows.h first: the shell's headers build on it.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <mutex>

#include "platform/core/DataFolder.h"
#include "platform/core/FileCalls.h"
#include "platform/core/WideText.h"

namespace {

// The system's roaming application data folder. Without KF_FLAG_DONT_VERIFY
// the call fails when the folder is missing: there is nothing to keep files in.
std::optional<std::string> SystemRoamingAppData() {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
    std::optional<std::string> folder;
    if (SUCCEEDED(result) && path != nullptr && path[0] != L'\0') {
        folder = Utf8Text(path);
        std::replace(folder->begin(), folder->end(), '\\', '/');
    }
    CoTaskMemFree(path);
    return folder;
}

struct TRoamingOverride {
    std::mutex mutex;
    bool active = false;
    std::optional<std::string> folder;
};

TRoamingOverride& RoamingOverride() {
    static TRoamingOverride value;
    return value;
}

std::optional<std::string> RoamingAppData() {
    TRoamingOverride& o = RoamingOverride();
    {
        const std::lock_guard lock(o.mutex);
        if (o.active)
            return o.folder;
    }
    return SystemRoamingAppData();
}

std::optional<std::string> NonEmpty(const std::optional<std::string>& folder) {
    return folder && !folder->empty() ? folder : std::nullopt;
}

}  // namespace

// Asked the only way that counts on Windows (rights come from the folder's
// access list, not from attributes): a hidden temporary file, gone again when
// its handle closes.
bool MayWriteFolder(const std::string& folder) {
    const std::string probe = folder + ".kestrune-write-test-" +
                              std::to_string(GetCurrentProcessId()) + '-' +
                              std::to_string(GetTickCount64());
    const HANDLE file = CreateFileW(
        SystemPathName(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// An installed program keeps to the user's folder even where it could write
// beside itself (an administrator, a per-user install): it is shared by
// every user of the machine, and an uninstall removes it.
bool IsInstalledProgramFolder(const std::string& folder) {
    return KindOfPath(folder + kInstallMarkerName) != TPathKind::Missing;
}

std::optional<std::string> SystemConfigBase() {
    return NonEmpty(RoamingAppData());
}

std::optional<std::string> ChooseDataFolder(const std::optional<std::string>& programFolder,
                                            const std::optional<std::string>& roamingAppData) {
    return DataFolderFor(programFolder, NonEmpty(roamingAppData));
}

void SetRoamingAppData(std::optional<std::string> folder) {
    TRoamingOverride& o = RoamingOverride();
    {
        const std::lock_guard lock(o.mutex);
        o.active = true;
        o.folder = std::move(folder);
    }
    ChooseDataFolderAgain();
}

void UseSystemRoamingAppData() {
    TRoamingOverride& o = RoamingOverride();
    {
        const std::lock_guard lock(o.mutex);
        o.active = false;
        o.folder.reset();
    }
    ChooseDataFolderAgain();
}
