// The Windows form of the data folder rule. Paths are UTF-8 with '/'
// separators, as ProgramFolder() gives them; the calls take wide characters.
#include <windows.h>
// windows.h first: the shell's headers build on it.
#include <knownfolders.h>
#include <shlobj.h>

#include <QString>
#include <mutex>

#include "platform/core/DataFolder.h"
#include "platform/core/ProgramFolder.h"

namespace {

constexpr char kLastSettingsFile[] = "Kestrune.ini";
constexpr char kConfigFolderName[] = "Kestrune/";

std::wstring Wide(const std::string& path) {
    return QString::fromUtf8(path.data(), qsizetype(path.size())).toStdWString();
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str());
}

bool Exists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the user may make files there, asked the only way that counts on
// Windows (rights come from the folder's access list, not from attributes): a
// hidden temporary file, gone again when its handle closes.
bool MayWrite(const std::string& folder) {
    const std::string probe = folder + ".kestrune-write-test-" +
                              std::to_string(GetCurrentProcessId()) + '-' +
                              std::to_string(GetTickCount64());
    const HANDLE file = CreateFileW(
        Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// An installed program keeps to the user's folder even where it could write
// beside itself (an administrator, a per-user install): it is shared by
// every user of the machine, and an uninstall removes it.
bool IsPortable(const std::string& folder) {
    if (Exists(folder + kInstallMarkerName))
        return false;
    return Exists(folder + kLastSettingsFile) || MayWrite(folder);
}

// The system's roaming application data folder. Without KF_FLAG_DONT_VERIFY
// the call fails when the folder is missing: there is nothing to keep files in.
std::optional<std::string> SystemRoamingAppData() {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
    std::optional<std::string> folder;
    if (SUCCEEDED(result) && path != nullptr && path[0] != L'\0')
        folder = QString::fromWCharArray(path)
                     .replace(QLatin1Char('\\'), QLatin1Char('/'))
                     .toStdString();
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

}  // namespace

std::optional<std::string> ChooseDataFolder(const std::optional<std::string>& programFolder,
                                            const std::optional<std::string>& roamingAppData) {
    if (!programFolder)
        return std::nullopt;
    if (IsPortable(*programFolder))
        return programFolder;
    if (!roamingAppData || roamingAppData->empty())
        return std::nullopt;
    std::string folder = *roamingAppData;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder + '/' + kConfigFolderName;
}

std::optional<std::string> ChooseSystemDataFolder(const std::optional<std::string>& programFolder) {
    return ChooseDataFolder(programFolder, RoamingAppData());
}

bool MakeDataFolder() {
    const std::optional<std::string> folder = DataFolder();
    if (!folder)
        return false;
    // Each missing folder on the way down; those that exist, or cannot be
    // made (a drive, a share), are passed, and only the last one counts.
    for (std::size_t end = folder->find('/', 1); end != std::string::npos;
         end = folder->find('/', end + 1)) {
        const std::string part = folder->substr(0, end);
        if (!IsFolder(part))
            CreateDirectoryW(Wide(part).c_str(), nullptr);
    }
    return IsFolder(*folder);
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
