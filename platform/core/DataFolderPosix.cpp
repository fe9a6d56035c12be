#include "platform/core/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr char kLastSettingsFile[] = "Kestrune.ini";
constexpr char kConfigFolderName[] = "Kestrune/";

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The effective user's right, as opening a file there would test it; a
// read-only mount refuses even root.
bool MayWrite(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Root may write an installed bin/ too: only what the install rules put
// beside it tells an installed program from a portable one.
bool IsInstalledProgramFolder(const std::string& folder) {
    return Exists(folder + "../share/applications/" + kDesktopEntryName) ||
           Exists(folder + "../share/" + kCliInstallMarker);
}

bool IsPortable(const std::string& folder) {
    if (IsInstalledProgramFolder(folder))
        return false;
    return Exists(folder + kLastSettingsFile) || MayWrite(folder);
}

// An absolute value of a variable, without its trailing '/'; nothing for an
// unset, empty or relative one.
std::optional<std::string> AbsoluteFolder(const char* value) {
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    std::string folder(value);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/")
        folder.clear();
    return folder;
}

std::optional<std::string> ConfigFolder(const char* home, const char* xdgConfigHome) {
    if (const std::optional<std::string> base = AbsoluteFolder(xdgConfigHome))
        return *base + '/' + kConfigFolderName;
    if (const std::optional<std::string> base = AbsoluteFolder(home))
        return *base + "/.config/" + kConfigFolderName;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ChooseDataFolder(const std::optional<std::string>& programFolder,
                                            const char* home, const char* xdgConfigHome) {
    if (!programFolder)
        return std::nullopt;
    if (IsPortable(*programFolder))
        return programFolder;
    return ConfigFolder(home, xdgConfigHome);
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty())
        return false;
    const std::string path = folder.back() == '/' ? folder : folder + '/';
    // Each missing folder on the way down, as mkdir -p; an existing one keeps
    // its permissions.
    for (std::size_t end = path.find('/', 1); end != std::string::npos;
         end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return IsFolder(path);
}

bool MakeDataFolder() {
    const std::optional<std::string> folder = DataFolder();
    return folder && MakeFolders(*folder);
}

std::optional<std::string> ChooseSystemDataFolder(const std::optional<std::string>& programFolder) {
    return ChooseDataFolder(programFolder, std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}
