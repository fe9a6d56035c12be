// The POSIX answers of the data folder rule: the install's files beside bin/,
// the user's rights, and the XDG configuration folder.
#include "platform/core/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/FileCalls.h"

namespace {

bool Exists(const std::string& path) {
    return KindOfPath(path) != TPathKind::Missing;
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

std::optional<std::string> ConfigBase(const char* home, const char* xdgConfigHome) {
    if (std::optional<std::string> base = AbsoluteFolder(xdgConfigHome))
        return base;
    if (const std::optional<std::string> base = AbsoluteFolder(home))
        return *base + "/.config";
    return std::nullopt;
}

}  // namespace

// The effective user's right, as opening a file there would test it; a
// read-only mount refuses even root.
bool MayWriteFolder(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Root may write an installed bin/ too: only what the install rules put
// beside it tells an installed program from a portable one.
bool IsInstalledProgramFolder(const std::string& folder) {
    return Exists(folder + "../share/applications/" + kDesktopEntryName) ||
           Exists(folder + "../share/" + kCliInstallMarker);
}

std::optional<std::string> SystemConfigBase() {
    return ConfigBase(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}

std::optional<std::string> ChooseDataFolder(const std::optional<std::string>& programFolder,
                                            const char* home, const char* xdgConfigHome) {
    return DataFolderFor(programFolder, ConfigBase(home, xdgConfigHome));
}
