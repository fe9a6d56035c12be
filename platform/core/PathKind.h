#pragma once
#include <cstdint>
#include <string>

// What lies at a path, looked at without opening it (links followed), so that
// a program can refuse what is no file or no serial device before it opens
// anything (opening some devices does something by itself), and say what the
// name leads to. Paths are the bytes the file layer takes (PathBytes).
enum class TPathKind {
    Missing,
    File,  // a regular file
    Folder,
    DanglingLink,     // a link that leads nowhere
    Terminal,         // a terminal device: a serial port, a pseudo-terminal
    CharacterDevice,  // another character device, such as /dev/null
    Fifo,
    Other,
};

// Where the system cannot tell a terminal from another character device without
// opening it, a character device counts as a Terminal, and its open decides; on
// Windows so does every name of the system's device space ("\\.\NAME").
// Where the system would not say what the name leads to, `error` (when given)
// gets what it said instead.
TPathKind KindOfPath(const std::string& path, std::int64_t* error = nullptr);
