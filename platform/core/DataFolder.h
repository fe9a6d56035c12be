#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/SystemError.h"

// The last-settings file beside the program.
inline constexpr char kLastSettingsFileName[] = "Kestrune.ini";

// The folder of everything the program keeps beside itself: the last-settings
// file, the ports/ links and the default settings file name. With a trailing '/'.
//  - The program's folder when it holds a Kestrune.ini or the user may write
//    there: a program run from where it was built or unpacked ("portable").
//    An installed program's folder never serves, even to root or an
//    administrator: on Linux its bin/ is shared with every other program, on
//    Windows it is Program Files, which ordinary users may not write.
//  - Otherwise the user's configuration folder. On Linux $XDG_CONFIG_HOME/Kestrune,
//    by default $HOME/.config/Kestrune; a relative or empty value of either
//    variable is ignored, as the XDG base directory rules say. On Windows
//    Kestrune in the user's roaming application data folder (%APPDATA%), as
//    the system names it.
// Nothing when the program's folder is unknown, or when it does not serve and
// no configuration folder can be named. Chosen once for each program folder.
std::optional<std::string> DataFolder();

// A file in the data folder: the folder's bytes followed by `name`.
std::optional<std::string> DataFilePath(std::string_view name);

// Makes the data folder where it is missing, with any missing parents, each new
// one readable by the user alone. False when it is not there afterwards (a
// file stands in its place, no permission, no folder to make).
bool MakeDataFolder();

#ifdef _WIN32
// The rule itself, for a given program folder and roaming application data
// folder (UTF-8 with '/' separators; nothing when the system names none).
std::optional<std::string> ChooseDataFolder(const std::optional<std::string>& programFolder,
                                            const std::optional<std::string>& roamingAppData);

// The file the installer puts beside the programs it installs.
inline constexpr char kInstallMarkerName[] = "Kestrune.installed";

// Tests name the roaming application data folder (nothing: the system has
// none); UseSystemRoamingAppData() goes back to the system's.
void SetRoamingAppData(std::optional<std::string> folder);
void UseSystemRoamingAppData();
#else
// The rule itself, for a given program folder and the values of HOME and
// XDG_CONFIG_HOME (null when unset).
std::optional<std::string> ChooseDataFolder(const std::optional<std::string>& programFolder,
                                            const char* home, const char* xdgConfigHome);

// What the install rules put in share/ beside an installed program's bin/,
// one file of each component's own: the window's desktop entry, and the
// command line's marker (the command line may be installed without the
// window). Either makes bin/ an installed program's folder.
inline constexpr char kDesktopEntryName[] = "org.kestrune.kestrune.desktop";
inline constexpr char kCliInstallMarker[] = "kestrune-cli/kestrune-cli.installed";

#endif

// Makes `folder` where it is missing, with any missing parents, each new one
// readable by the user alone, as the data folder is made. Those that exist, or
// cannot be made (a drive, a share), are passed: false when it is no folder
// afterwards, and `why` (when given) says what the first refusal was.
bool MakeFolders(const std::string& folder, TSystemError* why = nullptr);

// The rule over its two answers: whether the program's folder serves, and the
// user's configuration folder to take otherwise.
std::optional<std::string> DataFolderFor(const std::optional<std::string>& programFolder,
                                         const std::optional<std::string>& configBase);

// The rule with this system's own values: the environment on Linux, the
// known folder on Windows.
std::optional<std::string> ChooseSystemDataFolder(const std::optional<std::string>& programFolder);

// The next DataFolder() chooses again (the test seams above call it).
void ChooseDataFolderAgain();
