#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "platform/comm/UniqueFd.h"

namespace {

int& ReadFault() {
    static int error = 0;
    return error;
}

std::int64_t& WriteLimit() {
    static std::int64_t limit = -1;
    return limit;
}

TFileResult OpenResult(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return TFileResult::NotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
            return TFileResult::AccessDenied;
        default:
            return TFileResult::CannotOpen;
    }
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
    const std::int64_t limit = WriteLimit();
    const bool full = limit >= 0 && std::uint64_t(limit) < contents.size();
    std::string_view part = full ? contents.substr(0, std::size_t(limit)) : contents;
    while (!part.empty()) {
        const ssize_t n = ::write(fd, part.data(), part.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        part.remove_prefix(std::size_t(n));
    }
    return !full;
}

// A new file beside `target`, made with O_EXCL under a name nobody uses, with
// the permissions a new file gets (the umask applies).
int CreateNeighbour(const std::string& target, std::string& name) {
    static std::mt19937_64 random{std::random_device{}()};
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    const std::string base = target.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base + "." + std::to_string(random() % 1000000000) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

TFileResult ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so a pipe without a writer cannot hold the open.
    TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid())
        return OpenResult(errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return TFileResult::CannotOpen;
    // A pipe or a device is no settings file: it could stream without end.
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? TFileResult::AccessDenied : TFileResult::CannotOpen;
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        if (ReadFault() != 0)
            return bytes.clear(), TFileResult::ReadFailed;
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return bytes.clear(), TFileResult::ReadFailed;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return TFileResult::Ok;
}

TFileResult ReplaceFileContents(const std::string& path, std::string_view contents) {
    std::string target = path;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists) {
        // Only a regular file is replaced; through a link, the file it names.
        if (!S_ISREG(info.st_mode))
            return TFileResult::CannotCreate;
        target = RealPath(path);
        if (target.empty())
            return TFileResult::CannotCreate;
    } else {
        struct stat link {};
        // A dangling link names nothing that could be replaced.
        if (errno != ENOENT || ::lstat(path.c_str(), &link) == 0)
            return TFileResult::CannotCreate;
    }
    std::string temporary;
    const int fd = CreateNeighbour(target, temporary);
    if (fd < 0)
        return TFileResult::CannotCreate;
    bool written = WriteAll(fd, contents);
    // The old file's permissions carry over to its replacement.
    if (written && exists)
        written = ::fchmod(fd, info.st_mode & 07777) == 0;
    written = written && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return TFileResult::WriteFailed;
    }
    return TFileResult::Ok;
}

TFileResult MoveFileAside(const std::string& path, const std::string& newPath) {
    struct stat info {};
    // rename() would put a folder in the place of a folder; only files move aside.
    if (::lstat(path.c_str(), &info) != 0)
        return OpenResult(errno);
    if (S_ISDIR(info.st_mode))
        return TFileResult::AccessDenied;
    if (::rename(path.c_str(), newPath.c_str()) != 0)
        return TFileResult::CannotCreate;
    return TFileResult::Ok;
}

void SetFileReadFault(int error) {
    ReadFault() = error;
}

void SetFileWriteLimit(std::int64_t bytes) {
    WriteLimit() = bytes;
}
