#include "platform/core/ProgramFolder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <vector>

#include "platform/core/PathBytes.h"

namespace {

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

#ifdef _WIN32
// The module's path in wide characters, so that any folder name survives; kept
// as UTF-8 bytes, which the Windows file layer turns back into the same name.
std::optional<std::string> ExecutableFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return std::nullopt;
        if (n < path.size()) {
            const QString file = QString::fromWCharArray(path.data(), int(n));
            const qsizetype cut = file.lastIndexOf(QLatin1Char('\\'));
            if (cut < 0)
                return std::nullopt;
            return file.left(cut + 1).replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString();
        }
        path.resize(path.size() * 2);
    }
}
#else
// The kernel's link to the executable names its real path, links resolved.
std::optional<std::string> ExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        if (std::size_t(n) < buffer.size())
            return std::string(buffer.data(), std::size_t(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> ExecutableFolder() {
    const std::optional<std::string> path = ExecutablePath();
    if (!path || path->empty() || path->front() != '/')
        return std::nullopt;
    return path->substr(0, path->rfind('/') + 1);
}
#endif

}  // namespace

std::optional<std::string> ProgramFolder() {
    if (!FolderOverride().empty())
        return FolderOverride();
    static const std::optional<std::string> folder = ExecutableFolder();
    return folder;
}

std::optional<std::string> ProgramFilePath(std::string_view name) {
    std::optional<std::string> folder = ProgramFolder();
    if (folder)
        folder->append(name);
    return folder;
}

void SetProgramFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    FolderOverride() = std::move(folder);
}

void SetProgramFolder(const QString& folder) {
    SetProgramFolder(PathBytes(folder));
}
