#pragma once
#include <optional>
#include <string>
#include <string_view>

// The folder of everything the program keeps beside itself: the last-settings
// file, the ports/ links and the default settings file name. With a trailing '/'.
//  - The program's folder when it holds a Kestrune.ini or the user may write
//    there: a program run from where it was built or unpacked ("portable").
//    An installed program's folder never serves, even to root: its bin/ is
//    shared with every other program.
//  - Otherwise the user's configuration folder, $XDG_CONFIG_HOME/Kestrune, by
//    default $HOME/.config/Kestrune; a relative or empty value of either
//    variable is ignored, as the XDG base directory rules say.
// Nothing when the program's folder is unknown, or when it does not serve and
// no configuration folder can be named. Chosen once for each program folder.
std::optional<std::string> DataFolder();

// A file in the data folder: the folder's bytes followed by `name`.
std::optional<std::string> DataFilePath(std::string_view name);

// Makes the data folder where it is missing, with any missing parents, each new
// one readable by the user alone. False when it is not there afterwards (a
// file stands in its place, no permission, no folder to make).
bool MakeDataFolder();

// The rule itself, for a given program folder and the values of HOME and
// XDG_CONFIG_HOME (null when unset).
std::optional<std::string> ChooseDataFolder(const std::optional<std::string>& programFolder,
                                            const char* home, const char* xdgConfigHome);

// The desktop entry that the install rules put in share/applications beside an
// installed program's bin/.
inline constexpr char kDesktopEntryName[] = "org.kestrune.Kestrune.desktop";
