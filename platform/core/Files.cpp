#include "platform/core/Files.h"

namespace {

int readFault = 0;
std::int64_t writeLimit = -1;

}  // namespace

std::string AsideName(const std::string& newPath, int attempt) {
    return attempt == 1 ? newPath : newPath + "." + std::to_string(attempt);
}

void SetFileReadFault(int error) {
    readFault = error;
}

void SetFileWriteLimit(std::int64_t bytes) {
    writeLimit = bytes;
}

int FileReadFault() {
    return readFault;
}

std::int64_t FileWriteLimit() {
    return writeLimit;
}
