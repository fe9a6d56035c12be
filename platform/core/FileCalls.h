#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/PathKind.h"

// The system's calls that the rules of Files.cpp and DataFolder.cpp are written
// over, one form for each system. Paths are the bytes the file layer takes
// (PathBytes). A call's result is the system's error number: 0 when it worked.
using TSystemCode = std::int64_t;

// What an error number means to the rules.
enum class TErrorKind { None, NotFound, AccessDenied, NameTooLong, Exists, Other };
TErrorKind KindOfError(TSystemCode code);
// The system's error numbers of each kind but Other.
struct TErrorCodes {
    std::vector<TSystemCode> notFound, accessDenied, nameTooLong, exists;
};
const TErrorCodes& SystemErrorCodes();

// The error numbers the test seams fail with: a read fault, a full disk.
TSystemCode ReadFaultCode(int fault);
TSystemCode DiskFullCode();

bool IsPathSeparator(char c);

// An open file; closed with the object unless Close() came first.
class TSystemFile {
  public:
    TSystemFile() = default;
    explicit TSystemFile(std::intptr_t handle) : handle_(handle) {}
    ~TSystemFile();
    TSystemFile(TSystemFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
    TSystemFile& operator=(TSystemFile&& other) noexcept;
    TSystemFile(const TSystemFile&) = delete;
    TSystemFile& operator=(const TSystemFile&) = delete;

    bool Valid() const { return handle_ != kNone; }
    std::intptr_t Get() const { return handle_; }
    TSystemCode Close();

    static constexpr std::intptr_t kNone = -1;

  private:
    std::intptr_t handle_ = kNone;
};

// Opens an existing file to read it, without blocking on a pipe.
TSystemCode OpenToRead(const std::string& path, TSystemFile& file);
// What the open file is: a File, a Folder or anything else.
TPathKind KindOfOpenFile(const TSystemFile& file);
TSystemCode ReadSome(const TSystemFile& file, char* data, std::size_t size, std::size_t& got);
// Writes some of `data`; at least one byte unless it fails.
TSystemCode WriteSome(const TSystemFile& file, std::string_view data, std::size_t& written);
// Flushes the file's contents to the disk.
TSystemCode SyncFile(const TSystemFile& file);

// A folder whose files are named from it, held open where the system can.
struct TSystemFolder {
    std::string path;  // with its trailing separator; empty for the current folder
    TSystemFile handle;
};
TSystemCode OpenFolder(const std::string& path, TSystemFolder& folder);
// Makes a new file `name` in the folder, refused (Exists) when the name is taken.
TSystemCode CreateExclusive(const TSystemFolder& folder, const std::string& name,
                            TSystemFile& file);
// Gives the new file the owner (where this user may) and permissions of the
// file at `path`, as when it is written in place.
TSystemCode CarryOwnership(const std::string& path, const TSystemFile& file);
// Renames within the folder, replacing what `to` names.
TSystemCode RenameInFolder(const TSystemFolder& folder, const std::string& from,
                           const std::string& to);
TSystemCode RemoveInFolder(const TSystemFolder& folder, const std::string& name);
// The folder's entries to the disk, where the system keeps them apart.
void SyncFolder(const TSystemFolder& folder);
// Renames, refused (Exists) rather than replace what `to` names; a link moves
// as the link.
TSystemCode RenameNoReplace(const std::string& from, const std::string& to);
// The path of the file itself, links resolved.
TSystemCode ResolvedPath(const std::string& path, std::string& resolved);
// Whether the name itself (a link as the link) is there, and a folder.
TSystemCode KindOfName(const std::string& path, bool& folder);

// Makes one folder (readable by the user alone where the system has such rights).
TSystemCode MakeFolder(const std::string& path);
// Whether this user may make files in the folder.
bool MayWriteFolder(const std::string& folder);
// Whether what the install puts beside a program is there: an installed
// program's folder never serves as its data folder.
bool IsInstalledProgramFolder(const std::string& folder);
// The folder the user's configuration folders go in (without Kestrune/);
// nothing when the system names none.
std::optional<std::string> SystemConfigBase();
