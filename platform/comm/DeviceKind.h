#pragma once
#include <string>

// What a path names, looked at without opening it (links followed), so that a
// program can refuse a file or a folder before it opens anything.
enum class TDeviceKind { Missing, CharacterDevice, Folder, Other };

TDeviceKind KindOfDevice(const std::string& path);
