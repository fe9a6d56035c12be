#pragma once
#include <string>

// What a path names, looked at without opening it (links followed), so that a
// program can refuse what is no serial device before it opens anything (opening
// some devices does something by itself), and say what the name leads to.
enum class TDeviceKind {
    Missing,
    Terminal,         // a terminal device: a serial port, a pseudo-terminal
    CharacterDevice,  // another character device, such as /dev/null
    Folder,
    RegularFile,
    Fifo,
    Other,
};

// Where the system cannot tell a terminal from another character device without
// opening it, a character device counts as a Terminal, and its open decides.
TDeviceKind KindOfDevice(const std::string& path);
