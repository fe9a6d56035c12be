#pragma once
#include <string>

// What a path names, looked at without opening it (links followed), so that a
// program can refuse a file or a folder before it opens anything, and say what
// a name leads to when it turned out to be no serial device.
enum class TDeviceKind { Missing, CharacterDevice, Folder, RegularFile, Fifo, Other };

TDeviceKind KindOfDevice(const std::string& path);
