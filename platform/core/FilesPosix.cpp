#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/comm/UniqueFd.h"

namespace {

TFileResult OpenResult(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return TFileResult::NotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
            return TFileResult::AccessDenied;
        case ENAMETOOLONG:
            return TFileResult::NameTooLong;
        default:
            return TFileResult::CannotOpen;
    }
}

// Fails with `result`, keeping the system's word on `error` for the caller.
TFileResult Failed(TFileResult result, int error, TSystemError* why) {
    if (why)
        *why = SystemErrorOf(error);
    return result;
}

// The real path of an existing file, links resolved; empty when it has none.
std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string result(real);
    std::free(real);
    return result;
}

bool WriteAll(int fd, std::string_view contents) {
    const std::int64_t limit = FileWriteLimit();
    const bool full = limit >= 0 && std::uint64_t(limit) < contents.size();
    std::string_view part = full ? contents.substr(0, std::size_t(limit)) : contents;
    while (!part.empty()) {
        const ssize_t n = ::write(fd, part.data(), part.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        part.remove_prefix(std::size_t(n));
    }
    if (full)
        errno = ENOSPC;
    return !full;
}

// A new file in `folder`, made with O_EXCL under a name nobody uses, with the
// permissions a new file gets (the umask applies). The name is short and does
// not grow with the target's, which may already be as long as the folder allows;
// it is made relative to the folder, so the folder's own path adds nothing.
int CreateNeighbour(int folder, std::string& name) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".kestrune-" + std::to_string(random() % 1000000000) + ".tmp";
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// rename() that fails with EEXIST rather than replace what `to` names. A file
// system without the kernel's no-replace rename gets a hard link and an unlink,
// which refuse the same way.
bool NoReplaceRename(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

TFileResult ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                          TSystemError* why) {
    bytes.clear();
    if (why)
        *why = {};
    // Non-blocking, so a pipe without a writer cannot hold the open.
    TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        const int error = errno;
        return Failed(OpenResult(error), error, why);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return Failed(TFileResult::CannotOpen, errno, why);
    // A folder opens, but the read says what it is (EISDIR).
    if (S_ISDIR(info.st_mode)) {
        char byte = 0;
        return Failed(TFileResult::AccessDenied, ::read(fd.Get(), &byte, 1) < 0 ? errno : 0, why);
    }
    // A pipe or a device is no settings file: it could stream without end.
    if (!S_ISREG(info.st_mode))
        return TFileResult::CannotOpen;
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        if (FileReadFault() != 0)
            return bytes.clear(), Failed(TFileResult::ReadFailed, FileReadFault(), why);
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            return bytes.clear(), Failed(TFileResult::ReadFailed, error, why);
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return TFileResult::Ok;
}

TFileResult ReplaceFileContents(const std::string& path, std::string_view contents,
                                TSystemError* why) {
    if (why)
        *why = {};
    std::string target = path;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists) {
        // Only a regular file is replaced; through a link, the file it names.
        if (!S_ISREG(info.st_mode))
            return TFileResult::CannotCreate;
        target = RealPath(path);
        if (target.empty())
            return Failed(TFileResult::CannotCreate, errno, why);
    } else {
        const int error = errno;
        struct stat link {};
        if (error == ENAMETOOLONG)
            return Failed(TFileResult::NameTooLong, error, why);
        if (error != ENOENT)
            return Failed(TFileResult::CannotCreate, error, why);
        // A dangling link names nothing that could be replaced.
        if (::lstat(path.c_str(), &link) == 0)
            return TFileResult::CannotCreate;
    }
    const std::size_t cut = target.rfind('/');
    const std::string folderName = cut == std::string::npos ? "." : target.substr(0, cut + 1);
    const std::string base = target.substr(cut == std::string::npos ? 0 : cut + 1);
    TUniqueFd folder(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
        return Failed(TFileResult::CannotCreate, errno, why);
    std::string temporary;
    const int fd = CreateNeighbour(folder.Get(), temporary);
    if (fd < 0)
        return Failed(TFileResult::CannotCreate, errno, why);
    bool written = WriteAll(fd, contents);
    if (written && exists) {
        // The old file's owner (where this user may give it) and permissions
        // carry over to its replacement, as when it is written in place.
        if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
        }
        written = ::fchmod(fd, info.st_mode & 07777) == 0;
    }
    written = written && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::renameat(folder.Get(), temporary.c_str(), folder.Get(), base.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return Failed(error == ENAMETOOLONG ? TFileResult::NameTooLong : TFileResult::WriteFailed,
                      error, why);
    }
    // The rename itself reaches the disk with the folder.
    ::fsync(folder.Get());
    return TFileResult::Ok;
}

TFileResult MoveFileAside(const std::string& path, const std::string& newPath, std::string& movedTo,
                          TSystemError* why) {
    if (why)
        *why = {};
    movedTo.clear();
    struct stat info {};
    // rename() would put a folder in the place of a folder; only files move aside.
    if (::lstat(path.c_str(), &info) != 0) {
        const int error = errno;
        return Failed(OpenResult(error), error, why);
    }
    if (S_ISDIR(info.st_mode))
        return TFileResult::AccessDenied;
    int error = EEXIST;
    for (int attempt = 1; attempt <= kAsideAttempts && error == EEXIST; ++attempt) {
        const std::string name = AsideName(newPath, attempt);
        if (NoReplaceRename(path, name)) {
            movedTo = name;
            return TFileResult::Ok;
        }
        error = errno;
    }
    return Failed(TFileResult::CannotCreate, error, why);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
