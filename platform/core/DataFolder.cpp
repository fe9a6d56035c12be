#include "platform/core/DataFolder.h"

#include <atomic>
#include <mutex>

#include "platform/core/ProgramFolder.h"

namespace {

std::atomic<int>& ChoiceGeneration() {
    static std::atomic<int> generation{0};
    return generation;
}

}  // namespace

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
