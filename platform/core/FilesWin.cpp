// The Windows form of the file calls. Paths arrive as UTF-8 (PathBytes) and go
// to the wide-character calls.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/core/FileCalls.h"
#include "platform/core/WideText.h"

namespace {

HANDLE Handle(const TSystemFile& file) {
    return reinterpret_cast<HANDLE>(file.Get());
}

TSystemFile FileOf(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? TSystemFile()
                                          : TSystemFile(reinterpret_cast<std::intptr_t>(handle));
}

TSystemCode Result(bool ok) {
    return ok ? 0 : TSystemCode(GetLastError());
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Whether the whole name the system makes of it is one of the device space.
bool IsDeviceName(const std::wstring& name) {
    wchar_t full[16] = {};
    const DWORD n = GetFullPathNameW(name.c_str(), DWORD(std::size(full)), full, nullptr);
    return n > 0 && n < std::size(full) && std::wstring_view(full).rfind(L"\\\\.\\", 0) == 0;
}

}  // namespace

TPathKind KindOfPath(const std::string& path, std::int64_t* error) {
    // "\\.\NAME" names a device of the system's; whether it is there only its
    // open can tell (looking it up needs the device manager's own table).
    if (path.rfind("\\\\.\\", 0) == 0)
        return TPathKind::Terminal;
    const std::wstring name = SystemPathName(path);
    // So is a name the system takes for one of its devices in any folder (NUL,
    // CON, COM1): it is never opened here, as an open of a port raises its lines.
    if (IsDeviceName(name))
        return TPathKind::Terminal;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (error)
            *error = GetLastError();
        return TPathKind::Missing;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return TPathKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return TPathKind::CharacterDevice;
    // No access asked for: the handle only tells what the name leads to.
    const TSystemFile probe = FileOf(CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.Valid()) {
        const DWORD cause = GetLastError();
        const bool notFound = cause == ERROR_FILE_NOT_FOUND || cause == ERROR_PATH_NOT_FOUND;
        if (notFound && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            if (error)
                *error = cause;
            return TPathKind::DanglingLink;
        }
        return TPathKind::File;
    }
    switch (GetFileType(Handle(probe))) {
        case FILE_TYPE_DISK:
            return TPathKind::File;
        case FILE_TYPE_CHAR:
            return TPathKind::CharacterDevice;
        case FILE_TYPE_PIPE:
            return TPathKind::Fifo;
        default:
            return TPathKind::Other;
    }
}

const TErrorCodes& SystemErrorCodes() {
    static const TErrorCodes codes{{ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME},
                                   {ERROR_ACCESS_DENIED},
                                   {ERROR_FILENAME_EXCED_RANGE},
                                   {ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS}};
    return codes;
}

TSystemCode ReadFaultCode(int) {
    return ERROR_READ_FAULT;
}

TSystemCode DiskFullCode() {
    return ERROR_DISK_FULL;
}

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

TSystemCode TSystemFile::Close() {
    if (!Valid())
        return 0;
    const HANDLE handle = Handle(*this);
    handle_ = kNone;
    return Result(CloseHandle(handle) != 0);
}

TSystemCode OpenToRead(const std::string& path, TSystemFile& file) {
    file = FileOf(CreateFileW(SystemPathName(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return Result(file.Valid());
}

TPathKind KindOfOpenFile(const TSystemFile& file) {
    // A device (COM1, CON) or a pipe is no file on a disk.
    return GetFileType(Handle(file)) == FILE_TYPE_DISK ? TPathKind::File : TPathKind::Other;
}

TSystemCode ReadSome(const TSystemFile& file, char* data, std::size_t size, std::size_t& got) {
    DWORD n = 0;
    const DWORD chunk = DWORD(std::min<std::size_t>(size, 1u << 20));
    const bool ok = ReadFile(Handle(file), data, chunk, &n, nullptr) != 0;
    got = ok ? n : 0;
    return Result(ok);
}

TSystemCode WriteSome(const TSystemFile& file, std::string_view data, std::size_t& written) {
    DWORD n = 0;
    const DWORD chunk = DWORD(std::min<std::size_t>(data.size(), 1u << 20));
    written = 0;
    if (!WriteFile(Handle(file), data.data(), chunk, &n, nullptr))
        return GetLastError();
    if (n == 0)
        return ERROR_WRITE_FAULT;
    written = n;
    return 0;
}

TSystemCode SyncFile(const TSystemFile& file) {
    return Result(FlushFileBuffers(Handle(file)) != 0);
}

TSystemCode OpenFolder(const std::string& path, TSystemFolder& folder) {
    // Names are made from the folder's path: the calls take no folder handle.
    folder.path = path;
    return 0;
}

TSystemCode CreateExclusive(const TSystemFolder& folder, const std::string& name,
                            TSystemFile& file) {
    file = FileOf(CreateFileW(SystemPathName(folder.path + name).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return Result(file.Valid());
}

TSystemCode CarryOwnership(const std::string&, const TSystemFile&) {
    // A new file takes the folder's inherited rights, as one written in place keeps its own.
    return 0;
}

TSystemCode RenameInFolder(const TSystemFolder& folder, const std::string& from,
                           const std::string& to) {
    return Result(MoveFileExW(SystemPathName(folder.path + from).c_str(),
                              SystemPathName(folder.path + to).c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
}

TSystemCode RemoveInFolder(const TSystemFolder& folder, const std::string& name) {
    return Result(DeleteFileW(SystemPathName(folder.path + name).c_str()) != 0);
}

void SyncFolder(const TSystemFolder&) {
    // MOVEFILE_WRITE_THROUGH has brought the rename to the disk.
}

TSystemCode RenameNoReplace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken is refused.
    return Result(MoveFileExW(SystemPathName(from).c_str(), SystemPathName(to).c_str(), 0) != 0);
}

TSystemCode ResolvedPath(const std::string& path, std::string& resolved) {
    // Links are rare on Windows: the file of that name is replaced.
    resolved = path;
    return 0;
}

TSystemCode KindOfName(const std::string& path, bool& folder) {
    const DWORD attributes = GetFileAttributesW(SystemPathName(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError();
    folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return 0;
}

TSystemCode MakeFolder(const std::string& path) {
    return Result(CreateDirectoryW(SystemPathName(path).c_str(), nullptr) != 0);
}
