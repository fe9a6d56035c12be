#pragma once
#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The folder of the running executable, with a trailing '/'. It is taken from
// the executable's real path as bytes and kept as bytes: a folder unpacked from
// a Windows archive can have a Shift-JIS name, which is no valid UTF-8 and would
// not survive a round trip through a text string. Every file beside the program
// is reached through these exact bytes. Nothing when the system cannot say
// where the executable is; callers then use no file beside the program at all.
std::optional<std::string> ProgramFolder();

// A file beside the program: the folder's bytes followed by `name`.
std::optional<std::string> ProgramFilePath(std::string_view name);

// Tests point the program's folder elsewhere (a trailing '/' is added); an
// empty folder restores the executable's.
void SetProgramFolder(std::string folder);
// The same for a folder named as Qt names files (its bytes by QFile::encodeName).
void SetProgramFolder(const QString& folder);
