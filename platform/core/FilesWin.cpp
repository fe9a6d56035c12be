// The Windows form of the whole-file reads and replacements. Paths arrive as
// UTF-8 (PathBytes) and go to the wide-character calls.
#include <windows.h>

#include <random>

#include "platform/core/Files.h"

namespace {

// Room for the neighbour a replacement writes first (".NAME.123456789.tmp").
constexpr std::size_t kNeighbourRoom = 16;

// A path near or above MAX_PATH in the \\?\ form, which the wide calls take
// at any length also where the system's long paths are off: made absolute
// and plain first, since that form is taken literally. Shorter paths stay as
// they are.
std::wstring LongPathForm(const std::wstring& path) {
    if (path.size() + kNeighbourRoom < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    if (full.rfind(L"\\\\", 0) == 0)  // \\server\share
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring Wide(const std::string& path) {
    if (path.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring wide(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), wide.data(), n);
    return LongPathForm(wide);
}

class THandle {
  public:
    explicit THandle(HANDLE h) : h_(h) {}
    ~THandle() {
        if (Valid())
            CloseHandle(h_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }
    // Closes now; false when the close fails.
    bool Close() {
        const bool ok = CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE h_;
};

TFileResult OpenResult(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return TFileResult::NotFound;
        case ERROR_ACCESS_DENIED:
            return TFileResult::AccessDenied;
        default:
            return TFileResult::CannotOpen;
    }
}

// Fails with `result`, keeping the system's word on `error` for the caller.
TFileResult Failed(TFileResult result, DWORD error, TSystemError* why) {
    if (why)
        *why = SystemErrorOf(error);
    return result;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteAll(HANDLE file, std::string_view contents) {
    const std::int64_t limit = FileWriteLimit();
    const bool full = limit >= 0 && std::uint64_t(limit) < contents.size();
    std::string_view part = full ? contents.substr(0, std::size_t(limit)) : contents;
    while (!part.empty()) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(part.size(), 1u << 20));
        if (!WriteFile(file, part.data(), chunk, &n, nullptr))
            return false;
        if (n == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        part.remove_prefix(n);
    }
    if (full)
        SetLastError(ERROR_DISK_FULL);
    return !full;
}

}  // namespace

TFileResult ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                          TSystemError* why) {
    bytes.clear();
    if (why)
        *why = {};
    const std::wstring name = Wide(path);
    THandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file: the same answer as on Linux.
        return Failed(IsFolder(name) ? TFileResult::AccessDenied : OpenResult(error), error, why);
    }
    // A pipe or a device (COM1, CON) is no settings file: it could stream without end.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return TFileResult::CannotOpen;
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        if (FileReadFault() != 0)
            return bytes.clear(), Failed(TFileResult::ReadFailed, ERROR_READ_FAULT, why);
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(limit - done, 1u << 20));
        if (!ReadFile(file.Get(), bytes.data() + done, chunk, &n, nullptr)) {
            const DWORD error = GetLastError();
            return bytes.clear(), Failed(TFileResult::ReadFailed, error, why);
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.resize(done);
    return TFileResult::Ok;
}

TFileResult ReplaceFileContents(const std::string& path, std::string_view contents,
                                TSystemError* why) {
    if (why)
        *why = {};
    const std::wstring target = Wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return TFileResult::CannotCreate;
        // Only a file on disk is replaced, never a device or a pipe.
        THandle probe(CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (probe.Valid() && GetFileType(probe.Get()) != FILE_TYPE_DISK)
            return TFileResult::CannotCreate;
    }
    // The new contents go to a neighbour first, so a failure part-way leaves the old file.
    static std::mt19937_64 random{std::random_device{}()};
    const std::size_t cut = target.find_last_of(L"/\\");
    const std::wstring folder =
        cut == std::wstring::npos ? std::wstring() : target.substr(0, cut + 1);
    const std::wstring base = target.substr(folder.size());
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    DWORD createError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder + L"." + base + L"." + std::to_wstring(random() % 1000000000) + L".tmp";
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        createError = created == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (created == INVALID_HANDLE_VALUE && createError != ERROR_FILE_EXISTS)
            break;
    }
    THandle file(created);
    if (!file.Valid())
        return Failed(TFileResult::CannotCreate, createError, why);
    bool written = WriteAll(file.Get(), contents) && FlushFileBuffers(file.Get());
    DWORD error = written ? ERROR_SUCCESS : GetLastError();
    if (!file.Close() && written) {
        written = false;
        error = GetLastError();
    }
    if (written && !MoveFileExW(temporary.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
        return Failed(TFileResult::WriteFailed, error, why);
    }
    return TFileResult::Ok;
}

TFileResult MoveFileAside(const std::string& path, const std::string& newPath, TSystemError* why) {
    if (why)
        *why = {};
    const std::wstring from = Wide(path);
    const DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return Failed(OpenResult(error), error, why);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return TFileResult::AccessDenied;
    if (!MoveFileExW(from.c_str(), Wide(newPath).c_str(), MOVEFILE_REPLACE_EXISTING))
        return Failed(TFileResult::CannotCreate, GetLastError(), why);
    return TFileResult::Ok;
}
