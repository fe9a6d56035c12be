#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/SystemError.h"

// Whole-file reads and replacements for the settings files. Paths are the
// bytes the system uses, whatever they are. Where a failure came from a system
// call, `why` (when given) gets what the system said; otherwise it is cleared.

enum class TFileResult {
    Ok,
    NotFound,      // no such file or folder
    AccessDenied,  // no permission, or a folder
    CannotOpen,    // any other failure to open, or no regular file (pipe, socket, device)
    ReadFailed,    // opened, then a read failed
    CannotCreate,  // the file or its temporary neighbour cannot be made, or no regular file
    WriteFailed,   // a write, flush or rename failed part-way
    NameTooLong,   // the name, or a part of it, is longer than the system takes
};

// Reads at most `limit` bytes from the start of the regular file at `path`
// into `bytes`. Anything but a regular file is refused without blocking.
TFileResult ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes,
                          TSystemError* why = nullptr);

// Replaces the contents of the regular file at `path` as a whole, or creates
// it: the bytes go to a temporary file beside it, which is flushed to disk and
// then renamed over it, so a failure part-way leaves the old contents. The
// temporary name is short, so every name the folder takes can be written. A
// symbolic link to a regular file stays a link and its target gets the new
// contents. Any other kind of node (a device, a pipe, a socket, a folder, a
// dangling link) is left as it is and the result is CannotCreate.
TFileResult ReplaceFileContents(const std::string& path, std::string_view contents,
                                TSystemError* why = nullptr);

// Renames the file at `path` to the first of `newPath`, `newPath`.2,
// `newPath`.3, ... that nothing else holds, in one step on the same file
// system: an earlier file of that name is never replaced. A link is moved as
// the link. `movedTo` gets the name taken. A folder at `path` is not moved
// (AccessDenied); any other failure is CannotCreate, and `path` stays as it was.
TFileResult MoveFileAside(const std::string& path, const std::string& newPath, std::string& movedTo,
                          TSystemError* why = nullptr);

// Whether `path` names a regular file, itself or through links, whether or
// not this user may read it.
bool IsRegularFile(const std::string& path);

// Test seams. Every read after this fails with `error` (an errno value, for
// example EIO; on Windows it reads as a read fault); 0, the default, lifts it.
void SetFileReadFault(int error);
// Every write after this many bytes of one file fails, as on a full disk (and
// with the system's error for one). A negative limit, the default, lifts it.
void SetFileWriteLimit(std::int64_t bytes);
// How many names MoveFileAside tries: `newPath`, then `newPath`.2 on.
inline constexpr int kAsideAttempts = 1000;
