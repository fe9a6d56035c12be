#include "platform/core/Files.h"

#include <algorithm>
#include <random>

#include "platform/core/FileCalls.h"

namespace {

int readFault = 0;
std::int64_t writeLimit = -1;

TFileResult OpenResult(TSystemCode error) {
    switch (KindOfError(error)) {
        case TErrorKind::NotFound:
            return TFileResult::NotFound;
        case TErrorKind::AccessDenied:
            return TFileResult::AccessDenied;
        case TErrorKind::NameTooLong:
            return TFileResult::NameTooLong;
        default:
            return TFileResult::CannotOpen;
    }
}

// Fails with `result`, keeping the system's word on `error` for the caller.
TFileResult Failed(TFileResult result, TSystemCode error, TSystemError* why) {
    if (why)
        *why = SystemErrorOf(error);
    return result;
}

TSystemCode WriteAll(const TSystemFile& file, std::string_view contents) {
    const bool full = writeLimit >= 0 && std::uint64_t(writeLimit) < contents.size();
    std::string_view part = full ? contents.substr(0, std::size_t(writeLimit)) : contents;
    while (!part.empty()) {
        std::size_t n = 0;
        if (const TSystemCode error = WriteSome(file, part, n))
            return error;
        part.remove_prefix(n);
    }
    return full ? DiskFullCode() : 0;
}

// A new file in `folder` under a name nobody uses. The name is short and does
// not grow with the target's, which may already be as long as the folder allows.
TSystemCode CreateNeighbour(const TSystemFolder& folder, std::string& name, TSystemFile& file) {
    static std::mt19937_64 random{std::random_device{}()};
    TSystemCode error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".kestrune-" + std::to_string(random() % 1000000000) + ".tmp";
        error = CreateExclusive(folder, name, file);
        if (KindOfError(error) != TErrorKind::Exists)
            return error;
    }
    return error;
}

// The name MoveFileAside tries at its n-th attempt, from 1.
std::string AsideName(const std::string& newPath, int attempt) {
    return attempt == 1 ? newPath : newPath + "." + std::to_string(attempt);
}

bool Among(TSystemCode code, const std::vector<TSystemCode>& codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

TErrorKind KindOfError(TSystemCode code) {
    const TErrorCodes& codes = SystemErrorCodes();
    if (code == 0)
        return TErrorKind::None;
    if (Among(code, codes.notFound))
        return TErrorKind::NotFound;
    if (Among(code, codes.accessDenied))
        return TErrorKind::AccessDenied;
    if (Among(code, codes.nameTooLong))
        return TErrorKind::NameTooLong;
    return Among(code, codes.exists) ? TErrorKind::Exists : TErrorKind::Other;
}

void SetFileReadFault(int error) {
    readFault = error;
}

void SetFileWriteLimit(std::int64_t bytes) {
    writeLimit = bytes;
}

TFileResult ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                          TSystemError* why) {
    bytes.clear();
    if (why)
        *why = {};
    TSystemFile file;
    if (const TSystemCode error = OpenToRead(path, file)) {
        // A folder that cannot be opened as a file: the same answer as one that can.
        const bool folder = KindOfPath(path) == TPathKind::Folder;
        return Failed(folder ? TFileResult::AccessDenied : OpenResult(error), error, why);
    }
    switch (KindOfOpenFile(file)) {
        case TPathKind::File:
            break;
        case TPathKind::Folder: {
            // A folder opens, but the read says what it is.
            char byte = 0;
            std::size_t got = 0;
            return Failed(TFileResult::AccessDenied, ReadSome(file, &byte, 1, got), why);
        }
        default:
            // A pipe or a device is no settings file: it could stream without end.
            return TFileResult::CannotOpen;
    }
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        if (readFault != 0)
            return bytes.clear(), Failed(TFileResult::ReadFailed, ReadFaultCode(readFault), why);
        std::size_t n = 0;
        if (const TSystemCode error = ReadSome(file, bytes.data() + done, limit - done, n))
            return bytes.clear(), Failed(TFileResult::ReadFailed, error, why);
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
    TSystemCode error = 0;
    const TPathKind kind = KindOfPath(path, &error);
    std::string target = path;
    if (kind == TPathKind::File) {
        // Through a link, the file it names is replaced, in its own folder.
        if ((error = ResolvedPath(path, target)))
            return Failed(TFileResult::CannotCreate, error, why);
    } else if (kind == TPathKind::Missing) {
        if (KindOfError(error) == TErrorKind::NameTooLong)
            return Failed(TFileResult::NameTooLong, error, why);
        if (KindOfError(error) != TErrorKind::NotFound)
            return Failed(TFileResult::CannotCreate, error, why);
    } else {
        // Only a regular file is replaced: never a device, a pipe, a folder, or a
        // dangling link, which names nothing that could be replaced (and where
        // the system said nothing wrong).
        return Failed(TFileResult::CannotCreate, kind == TPathKind::DanglingLink ? 0 : error, why);
    }
    std::size_t cut = target.size();
    while (cut > 0 && !IsPathSeparator(target[cut - 1])) --cut;
    TSystemFolder folder;
    if ((error = OpenFolder(target.substr(0, cut), folder)))
        return Failed(TFileResult::CannotCreate, error, why);
    const std::string base = target.substr(cut);
    // The new contents go to a neighbour first, so a failure part-way leaves the old file.
    std::string temporary;
    TSystemFile file;
    if ((error = CreateNeighbour(folder, temporary, file)))
        return Failed(TFileResult::CannotCreate, error, why);
    error = WriteAll(file, contents);
    if (!error && kind == TPathKind::File)
        error = CarryOwnership(target, file);
    if (!error)
        error = SyncFile(file);
    if (const TSystemCode closed = file.Close(); !error)
        error = closed;
    if (!error)
        error = RenameInFolder(folder, temporary, base);
    if (error) {
        RemoveInFolder(folder, temporary);
        return Failed(KindOfError(error) == TErrorKind::NameTooLong ? TFileResult::NameTooLong
                                                                    : TFileResult::WriteFailed,
                      error, why);
    }
    // The rename itself reaches the disk with the folder.
    SyncFolder(folder);
    return TFileResult::Ok;
}

TFileResult MoveFileAside(const std::string& path, const std::string& newPath, std::string& movedTo,
                          TSystemError* why) {
    if (why)
        *why = {};
    movedTo.clear();
    bool folder = false;
    // A rename would put a folder in the place of a folder; only files move aside.
    if (const TSystemCode error = KindOfName(path, folder))
        return Failed(OpenResult(error), error, why);
    if (folder)
        return TFileResult::AccessDenied;
    TSystemCode error = 0;
    for (int attempt = 1; attempt <= kAsideAttempts; ++attempt) {
        const std::string name = AsideName(newPath, attempt);
        error = RenameNoReplace(path, name);
        if (!error) {
            movedTo = name;
            return TFileResult::Ok;
        }
        if (KindOfError(error) != TErrorKind::Exists)
            break;
    }
    return Failed(TFileResult::CannotCreate, error, why);
}

bool IsRegularFile(const std::string& path) {
    return KindOfPath(path) == TPathKind::File;
}

TSystemFile& TSystemFile::operator=(TSystemFile&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = kNone;
    }
    return *this;
}

TSystemFile::~TSystemFile() {
    Close();
}
