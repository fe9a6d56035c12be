#pragma once

// The exit codes of kestrune-cli, the same for every command.
enum TExitCode : int {
    kExitDone = 0,
    kExitDifferent = 1,    // diff found differences
    kExitUsage = 2,        // bad usage or a bad value
    kExitPort = 3,         // port missing, busy or not permitted, or removed during the command
    kExitNoAnswer = 4,     // nothing or only the echo came back: cable or power
    kExitExchange = 5,     // bad checksum, refusal, short reply
    kExitVerify = 6,       // --verify read back other settings
    kExitFile = 7,         // a file, or standard output, could not be read or written
    kExitOutOfRange = 8,   // the servo's settings are outside the ranges
    kExitNotVerified = 9,  // written; the check could not be read
    // Ctrl-C, SIGTERM or SIGHUP ended the command early, as a shell counts Ctrl-C.
    kExitStopped = 130,
};
