/*
 * Answers what a file name leads to, splits and joins names, and reads a stream up to a limit.
 * Names stay bytes and become a filesystem path only at the call that needs one. Filesystem errors
 * come back as a kind or as false, not as exceptions from the queries.
 */
#include "cli/CliFiles.h"

#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The bytes as the system's own name: on Windows they are UTF-8 (PathBytes).
fs::path FsPath(const std::string& bytes) {
#ifdef _WIN32
    // A path built from char8_t is read as UTF-8; from plain char, Windows would apply its own
    // code page.
    return fs::path(std::u8string(bytes.begin(), bytes.end()));
#else
    return fs::path(bytes);
#endif
}

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

}  // namespace

TPathKind KindOfPath(const std::string& path) {
    std::error_code error;
    const fs::file_status target = fs::status(FsPath(path), error);
    // A link whose target is gone also reports not_found, so the link itself is asked next.
    if (target.type() == fs::file_type::not_found) {
        const fs::file_status link = fs::symlink_status(FsPath(path), error);
        return link.type() == fs::file_type::symlink ? TPathKind::DanglingLink : TPathKind::Missing;
    }
    if (target.type() == fs::file_type::regular)
        return TPathKind::File;
    if (target.type() == fs::file_type::directory)
        return TPathKind::Folder;
    // Also the answer when the status could not be read, for want of permission for example.
    return TPathKind::Other;
}

bool IsFolderName(const std::string& path) {
    return (!path.empty() && IsSeparator(path.back())) || KindOfPath(path) == TPathKind::Folder;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    std::error_code error;
    // Two names that cannot be compared count as different files.
    return fs::equivalent(FsPath(a), FsPath(b), error) && !error;
}

// "a/b.txt" gives "a", and "/b.txt" keeps its "/".
std::string FolderOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsSeparator(path[end - 1])) --end;
    if (end == 0)
        return ".";
    const std::string folder = path.substr(0, end);
    return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && IsSeparator(folder.back()))
        return folder + name;
    return folder + '/' + name;
}

bool MayWriteIn(const std::string& folder) {
#ifdef _WIN32
    // Windows has no cheap answer; the write itself tells.
    return KindOfPath(folder) == TPathKind::Folder;
#else
    // Making a file needs the right to enter the folder as well as to write in it.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

bool ReadStream(std::FILE* stream, std::size_t limit, std::string& bytes) {
    bytes.clear();
    char buffer[4096];
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
        const std::size_t n = std::fread(buffer, 1, want, stream);
        bytes.append(buffer, n);
        // A short read means the end or an error, and ferror tells which. What was read before an
        // error stays in bytes.
        if (n < want)
            return !std::ferror(stream);
    }
    return true;
}
