#include "platform/core/DataFolder.h"

#include <atomic>
#include <mutex>

#include "platform/core/FileCalls.h"
#include "platform/core/ProgramFolder.h"

namespace {

constexpr char kConfigFolderName[] = "Kestrune/";

std::atomic<int>& ChoiceGeneration() {
    static std::atomic<int> generation{0};
    return generation;
}

// A program run from where it was built or unpacked keeps its files beside itself.
bool IsPortable(const std::string& folder) {
    if (IsInstalledProgramFolder(folder))
        return false;
    return KindOfPath(folder + kLastSettingsFileName) != TPathKind::Missing ||
           MayWriteFolder(folder);
}

bool IsFolder(const std::string& path) {
    return KindOfPath(path) == TPathKind::Folder;
}

}  // namespace

std::optional<std::string> DataFolderFor(const std::optional<std::string>& programFolder,
                                         const std::optional<std::string>& configBase) {
    if (!programFolder)
        return std::nullopt;
    if (IsPortable(*programFolder))
        return programFolder;
    if (!configBase)
        return std::nullopt;
    std::string folder = *configBase;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder + '/' + kConfigFolderName;
}

bool MakeFolders(const std::string& folder, TSystemError* why) {
    if (why)
        *why = {};
    if (folder.empty())
        return false;
    const std::string path = IsPathSeparator(folder.back()) ? folder : folder + '/';
    // Each missing folder on the way down, as mkdir -p; an existing one keeps
    // its permissions.
    TSystemCode refused = 0;
    for (std::size_t end = 1; end < path.size(); ++end) {
        if (!IsPathSeparator(path[end]))
            continue;
        const std::string part = path.substr(0, end);
        if (IsFolder(part))
            continue;
        const TSystemCode error = MakeFolder(part);
        if (error && KindOfError(error) != TErrorKind::Exists && !refused)
            refused = error;
    }
    if (IsFolder(path))
        return true;
    if (why)
        *why = SystemErrorOf(refused);
    return false;
}

bool MakeDataFolder() {
    const std::optional<std::string> folder = DataFolder();
    return folder && MakeFolders(*folder);
}

std::optional<std::string> ChooseSystemDataFolder(const std::optional<std::string>& programFolder) {
    return DataFolderFor(programFolder, SystemConfigBase());
}

void ChooseDataFolderAgain() {
    ++ChoiceGeneration();
}

std::optional<std::string> DataFolder() {
    // Chosen once, so that the file read at start is the one written at exit;
    // again only when tests point the program's folder elsewhere.
    static std::mutex mutex;
    static int chosenIn = -1;
    static std::optional<std::string> chosenFor;
    static std::optional<std::string> chosen;
    const std::optional<std::string> programFolder = ProgramFolder();
    const std::lock_guard lock(mutex);
    const int generation = ChoiceGeneration();
    if (chosenIn != generation || chosenFor != programFolder) {
        chosen = ChooseSystemDataFolder(programFolder);
        chosenFor = programFolder;
        chosenIn = generation;
    }
    return chosen;
}

std::optional<std::string> DataFilePath(std::string_view name) {
    std::optional<std::string> folder = DataFolder();
    if (folder)
        folder->append(name);
    return folder;
}
