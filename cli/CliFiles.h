#pragma once
#include <QString>
#include <cstdio>
#include <string>

#include "platform/core/PathBytes.h"
#include "platform/core/PathKind.h"
#include "platform/core/SystemError.h"

// File names as the bytes given on the command line: what is at them, and the
// standard streams that "-" stands for.

// A name that stands for a folder: it ends in a separator, or names a folder.
bool IsFolderName(const std::string& path);
// The same name, or two names of one file (the same device and inode).
bool SameFile(const std::string& a, const std::string& b);
// The folder a file of that name goes in ("." for a bare name).
std::string FolderOf(const std::string& path);
// folder + separator + name, with no doubled separator.
std::string InFolder(const std::string& folder, const std::string& name);
// Whether this user may make files in the folder.
bool MayWriteIn(const std::string& folder);

// What stands in the way of writing a settings file at a name, found before
// anything is sent. A file is replaced through a new one beside it, so its
// folder must take new files; through a link, the file and folder it names count.
enum class TWriteTarget {
    Ok,            // a new file in a folder this user may write in, or a file they may write
    NameTooLong,   // the name, or a part of it, is longer than the system takes
    NoFolder,      // the folder it would go in does not exist
    NotAFolder,    // the folder it would go in is something else
    Folder,        // the name is a folder
    DanglingLink,  // a link that leads nowhere
    NotRegular,    // a device, a pipe, a socket
    FolderLocked,  // this user may not make files in the folder
    FileLocked,    // the file is there and this user may not write it
    Unusable,      // anything else the system refused; `why` says what
};

struct TWriteCheck {
    TWriteTarget target = TWriteTarget::Ok;
    std::string folder;  // the folder the answer is about
    TSystemError why;    // what the system said, where it said something
};

TWriteCheck CheckWriteTarget(const std::string& path);

// Whether the stream reads the file at `path` (the same device and inode).
bool StreamReadsFile(std::FILE* stream, const std::string& path);

bool IsTerminal(std::FILE* stream);
// Reads the stream to its end, or to limit bytes; false when a read failed.
bool ReadStream(std::FILE* stream, std::size_t limit, std::string& bytes);
