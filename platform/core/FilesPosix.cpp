// The POSIX form of the file calls: paths are the system's own bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/FileCalls.h"

namespace {

int Fd(const TSystemFile& file) {
    return int(file.Get());
}

TSystemCode Result(bool ok) {
    return ok ? 0 : errno;
}

struct TNumberRange {
    unsigned majorNumber;
    unsigned firstMinor;
    unsigned lastMinor;
};

// The device numbers of the system's terminal drivers: one line a driver,
// "name node major minor[-minor] type" (serial ports, pseudo-terminals,
// consoles, USB adapters whatever their major). None when the table cannot
// be read.
std::optional<std::vector<TNumberRange>> TerminalNumbers() {
    std::ifstream table("/proc/tty/drivers");
    if (!table)
        return std::nullopt;
    std::vector<TNumberRange> ranges;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string name, node, minors;
        unsigned majorNumber = 0;
        if (!(fields >> name >> node >> majorNumber >> minors))
            continue;
        std::istringstream minorText(minors);
        unsigned first = 0, last = 0;
        char dash = 0;
        if (!(minorText >> first))
            continue;
        last = (minorText >> dash >> last) && dash == '-' ? last : first;
        ranges.push_back({majorNumber, first, last});
    }
    if (ranges.empty())
        return std::nullopt;
    return ranges;
}

bool IsTerminalNumber(dev_t number) {
    const std::optional<std::vector<TNumberRange>> ranges = TerminalNumbers();
    if (!ranges)
        return true;
    for (const TNumberRange& range : *ranges)
        if (major(number) == range.majorNumber && minor(number) >= range.firstMinor &&
            minor(number) <= range.lastMinor)
            return true;
    return false;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

TPathKind KindOfPath(const std::string& path, std::int64_t* error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int cause = errno;
        if (error)
            *error = cause;
        // The name is there as a link: one that leads nowhere, or in a loop.
        if (Exists(path))
            return cause == ENOENT || cause == ENOTDIR ? TPathKind::DanglingLink : TPathKind::Other;
        return TPathKind::Missing;
    }
    if (S_ISCHR(info.st_mode))
        return IsTerminalNumber(info.st_rdev) ? TPathKind::Terminal : TPathKind::CharacterDevice;
    if (S_ISDIR(info.st_mode))
        return TPathKind::Folder;
    if (S_ISREG(info.st_mode))
        return TPathKind::File;
    if (S_ISFIFO(info.st_mode))
        return TPathKind::Fifo;
    return TPathKind::Other;
}

const TErrorCodes& SystemErrorCodes() {
    // A folder cannot be read as a file: as refused as one without the right.
    static const TErrorCodes codes{
        {ENOENT, ENOTDIR}, {EACCES, EPERM, EISDIR}, {ENAMETOOLONG}, {EEXIST}};
    return codes;
}

TSystemCode ReadFaultCode(int fault) {
    return fault;
}

TSystemCode DiskFullCode() {
    return ENOSPC;
}

bool IsPathSeparator(char c) {
    return c == '/';
}

TSystemCode TSystemFile::Close() {
    if (!Valid())
        return 0;
    const int fd = Fd(*this);
    handle_ = kNone;
    return Result(::close(fd) == 0);
}

TSystemCode OpenToRead(const std::string& path, TSystemFile& file) {
    // Non-blocking, so a pipe without a writer cannot hold the open.
    file = TSystemFile(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return Result(file.Valid());
}

TPathKind KindOfOpenFile(const TSystemFile& file) {
    struct stat info {};
    if (::fstat(Fd(file), &info) != 0)
        return TPathKind::Other;
    if (S_ISDIR(info.st_mode))
        return TPathKind::Folder;
    return S_ISREG(info.st_mode) ? TPathKind::File : TPathKind::Other;
}

TSystemCode ReadSome(const TSystemFile& file, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = ::read(Fd(file), data, size);
        if (n >= 0) {
            got = std::size_t(n);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

TSystemCode WriteSome(const TSystemFile& file, std::string_view data, std::size_t& written) {
    written = 0;
    for (;;) {
        const ssize_t n = ::write(Fd(file), data.data(), data.size());
        if (n > 0) {
            written = std::size_t(n);
            return 0;
        }
        if (n == 0)
            return EIO;
        if (errno != EINTR)
            return errno;
    }
}

TSystemCode SyncFile(const TSystemFile& file) {
    return Result(::fsync(Fd(file)) == 0);
}

TSystemCode OpenFolder(const std::string& path, TSystemFolder& folder) {
    folder.path = path;
    // Names are made relative to the folder, so its own path adds nothing to them.
    folder.handle =
        TSystemFile(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return Result(folder.handle.Valid());
}

TSystemCode CreateExclusive(const TSystemFolder& folder, const std::string& name,
                            TSystemFile& file) {
    // The permissions a new file gets: the umask applies.
    file = TSystemFile(
        ::openat(Fd(folder.handle), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    return Result(file.Valid());
}

TSystemCode CarryOwnership(const std::string& path, const TSystemFile& file) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    // The owner only where this user may give it away.
    if (::fchown(Fd(file), info.st_uid, info.st_gid) != 0) {
    }
    return Result(::fchmod(Fd(file), info.st_mode & 07777) == 0);
}

TSystemCode RenameInFolder(const TSystemFolder& folder, const std::string& from,
                           const std::string& to) {
    const int fd = Fd(folder.handle);
    return Result(::renameat(fd, from.c_str(), fd, to.c_str()) == 0);
}

TSystemCode RemoveInFolder(const TSystemFolder& folder, const std::string& name) {
    return Result(::unlinkat(Fd(folder.handle), name.c_str(), 0) == 0);
}

void SyncFolder(const TSystemFolder& folder) {
    ::fsync(Fd(folder.handle));
}

TSystemCode RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the kernel's no-replace rename gets a hard link and
    // an unlink, which refuse the same way.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

TSystemCode ResolvedPath(const std::string& path, std::string& resolved) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return errno;
    resolved = real;
    std::free(real);
    return 0;
}

TSystemCode KindOfName(const std::string& path, bool& folder) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno;
    folder = S_ISDIR(info.st_mode);
    return 0;
}

TSystemCode MakeFolder(const std::string& path) {
    return Result(::mkdir(path.c_str(), 0700) == 0);
}
