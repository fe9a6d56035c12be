/*
 * Finds the folder of the running executable through /proc and builds paths of files beside it. A
 * folder given to SetProgramFolder comes first; otherwise the first lookup, even a failed one, is
 * kept for the whole run.
 */
#include "platform/core/ProgramFolder.h"

#include <unistd.h>

#include <QFile>
#include <vector>

namespace {

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

// The kernel's link to the executable names its real path, links resolved.
std::optional<std::string> ExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        // readlink cuts a long path without an error, so a full buffer may hold only part of it:
        // 256 bytes returned means another try with 512.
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
    // An empty folder stays empty, which lifts the override; a '/' added here would make it the
    // root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    FolderOverride() = std::move(folder);
}

void SetProgramFolder(const QString& folder) {
    SetProgramFolder(QFile::encodeName(folder).toStdString());
}
