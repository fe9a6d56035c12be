#pragma once
#include <QString>
#include <cstdio>
#include <string>

#include "platform/core/PathBytes.h"

// File names as the bytes given on the command line: what is at them, and the
// standard streams that "-" stands for.

enum class TPathKind { Missing, File, Folder, DanglingLink, Other };

// What the name leads to, links followed; a link that leads nowhere is a DanglingLink.
TPathKind KindOfPath(const std::string& path);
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

bool IsTerminal(std::FILE* stream);
// Reads the stream to its end, or to limit bytes; false when a read failed.
bool ReadStream(std::FILE* stream, std::size_t limit, std::string& bytes);
