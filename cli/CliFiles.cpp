/*
 * Answers questions about file names and standard streams: what lies at a name, which folder a
 * file goes in, whether two names mean one file, and whether a write there can work. The write
 * check and the stream comparison exist once for POSIX, built on stat, access and errno, and once
 * for Windows, built on std::filesystem and file handles. Both write checks judge the name itself
 * first and turn to its folder when nothing is there yet. An answer holds only for the moment it
 * is given, so a later write can still fail.
 */
#include "cli/CliFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <io.h>
// Without NOMINMAX (libstdc++ sets it) its min and max would be macros.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/core/WideText.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#endif

namespace fs = std::filesystem;

namespace {

// The bytes as the system's own name: on Windows they are UTF-8 (PathBytes).
fs::path FsPath(const std::string& bytes) {
#ifdef _WIN32
    // In its long form past MAX_PATH less 12, as the file layer gives it.
    return fs::path(SystemPathName(bytes));
#else
    return fs::path(bytes);
#endif
}

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    // A backslash is an ordinary character in a POSIX name.
    return c == '/';
#endif
}

}  // namespace

// A trailing separator is enough by itself, so "backups/" counts as a folder name even before the
// folder exists.
bool IsFolderName(const std::string& path) {
    return (!path.empty() && IsSeparator(path.back())) || KindOfPath(path) == TPathKind::Folder;
}

bool SameFile(const std::string& a, const std::string& b) {
    // Equal names match even when nothing exists there, a case in which the file system could not
    // compare them.
    if (a == b)
        return true;
    // With an error_code the call reports failure instead of throwing. A name that cannot be
    // examined then counts as a different file.
    std::error_code error;
    return fs::equivalent(FsPath(a), FsPath(b), error) && !error;
}

// Cuts after the last separator, then drops that separator unless it is the whole folder:
// "backups/a.txt" gives "backups", "/a.txt" gives "/", and "a.txt" gives ".".
std::string FolderOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsSeparator(path[end - 1])) --end;
    if (end == 0)
        return ".";
    const std::string folder = path.substr(0, end);
    return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

// The folder must not be empty, or "a.txt" would land at the root as "/a.txt". FolderOf keeps to
// this by returning "." for a bare name.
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
    // Making a file takes both rights on a folder: write to add the entry, search to reach a name
    // inside it.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

#ifndef _WIN32
namespace {

// An error of 0 means that the system gave no reason, and `why` stays empty.
TWriteCheck WriteCheck(TWriteTarget target, std::string folder = {}, int error = 0) {
    return {target, std::move(folder), error ? SystemErrorOf(error) : TSystemError{}};
}

// The folder must take a new file: the replacement is made there first.
TWriteCheck FolderCheck(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        // Saved at once, because the string copies below may allocate and change errno.
        const int error = errno;
        switch (error) {
            case ENOENT:
                return WriteCheck(TWriteTarget::NoFolder, folder);
            case ENOTDIR:
                return WriteCheck(TWriteTarget::NotAFolder, folder);
            case ENAMETOOLONG:
                return WriteCheck(TWriteTarget::NameTooLong, folder, error);
            case EACCES:
                return WriteCheck(TWriteTarget::FolderLocked, folder, error);
            default:
                return WriteCheck(TWriteTarget::Unusable, folder, error);
        }
    }
    if (!S_ISDIR(info.st_mode))
        return WriteCheck(TWriteTarget::NotAFolder, folder);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return WriteCheck(TWriteTarget::FolderLocked, folder, errno);
    return WriteCheck(TWriteTarget::Ok, folder);
}

}  // namespace

// stat follows links, so a name that exists is judged by the file it leads to, and a new name by
// its folder alone.
TWriteCheck CheckWriteTarget(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return WriteCheck(TWriteTarget::Folder);
        if (!S_ISREG(info.st_mode))
            return WriteCheck(TWriteTarget::NotRegular);
        // Through a link, the file it names is replaced, in its own folder.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return WriteCheck(TWriteTarget::Unusable, {}, errno);
        // Copied and freed here, so that the returns below have nothing to release.
        const std::string target(real);
        std::free(real);
        // The folder is checked before the file. FileLocked therefore also tells the caller that
        // the folder itself takes new files.
        const TWriteCheck folder = FolderCheck(FolderOf(target));
        if (folder.target != TWriteTarget::Ok)
            return folder;
        if (::access(target.c_str(), W_OK) != 0)
            return WriteCheck(TWriteTarget::FileLocked, folder.folder, errno);
        return folder;
    }
    // Kept because the lstat below can overwrite errno.
    const int error = errno;
    struct stat link {};
    if (error == ENAMETOOLONG)
        return WriteCheck(TWriteTarget::NameTooLong, {}, error);
    // stat finds nothing but lstat does: the link is there and its target is not.
    if (error == ENOENT && ::lstat(path.c_str(), &link) == 0)
        return WriteCheck(TWriteTarget::DanglingLink);
    // The three errors let through are explained better by the folder. For "none/a.txt" without a
    // folder "none", FolderCheck answers NoFolder and names it.
    if (error != ENOENT && error != ENOTDIR && error != EACCES)
        return WriteCheck(TWriteTarget::Unusable, {}, error);
    return FolderCheck(FolderOf(path));
}

// Input redirected from a file matches that file under each of its names, links included. If
// either stat fails, the answer is false.
bool StreamReadsFile(std::FILE* stream, const std::string& path) {
    struct stat in {
    }, file{};
    return ::fstat(::fileno(stream), &in) == 0 && ::stat(path.c_str(), &file) == 0 &&
           in.st_dev == file.st_dev && in.st_ino == file.st_ino;
}
#else
namespace {

// What Windows says of a name longer than it takes.
constexpr int kNameTooLongError = ERROR_FILENAME_EXCED_RANGE;

bool TooLong(const std::error_code& error) {
    return error.value() == kNameTooLongError || error == std::errc::filename_too_long;
}

}  // namespace

TWriteCheck CheckWriteTarget(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(FsPath(path), error);
    if (error && TooLong(error))
        return {TWriteTarget::NameTooLong, {}, SystemErrorOf(kNameTooLongError)};
    std::string folder = FolderOf(path);
    switch (status.type()) {
        case fs::file_type::directory:
            return {TWriteTarget::Folder, {}, {}};
        case fs::file_type::regular:
            // The read-only attribute is what keeps a user from writing a file here.
            if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
                return {TWriteTarget::FileLocked, folder, {}};
            return {TWriteTarget::Ok, folder, {}};
        // Nothing was found through the name. Either a link leads nowhere, or the name is free and
        // the folder below decides.
        case fs::file_type::not_found:
            if (fs::symlink_status(FsPath(path), error).type() == fs::file_type::symlink)
                return {TWriteTarget::DanglingLink, {}, {}};
            break;
        default:
            return {TWriteTarget::NotRegular, {}, {}};
    }
    switch (KindOfPath(folder)) {
        case TPathKind::Folder:
            return {TWriteTarget::Ok, folder, {}};
        case TPathKind::Missing:
        case TPathKind::DanglingLink:
            return {TWriteTarget::NoFolder, folder, {}};
        default:
            return {TWriteTarget::NotAFolder, folder, {}};
    }
}

bool StreamReadsFile(std::FILE* stream, const std::string& path) {
    const HANDLE in = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    // An access of 0 asks only for the file's attributes, and full sharing leaves other programs
    // free to use the file. The backup flag lets a folder be opened too.
    const HANDLE file = CreateFileW(FsPath(path).wstring().c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = in != INVALID_HANDLE_VALUE && GetFileInformationByHandle(in, &a) &&
                      GetFileInformationByHandle(file, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    // Only this handle was opened here; the other belongs to the stream.
    CloseHandle(file);
    return same;
}
#endif

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

// Stopping at the limit also returns true, so the result alone does not tell whether more input
// follows. After a failed read, bytes holds what came before it.
bool ReadStream(std::FILE* stream, std::size_t limit, std::string& bytes) {
    bytes.clear();
    char buffer[4096];
    while (bytes.size() < limit) {
        // Never asks past the limit: with a limit of 5000 the reads are 4096 and then 904 bytes.
        const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
        const std::size_t n = std::fread(buffer, 1, want, stream);
        bytes.append(buffer, n);
        // fread comes back short only at the end of the stream or on an error, and ferror tells
        // which.
        if (n < want)
            return !std::ferror(stream);
    }
    return true;
}
