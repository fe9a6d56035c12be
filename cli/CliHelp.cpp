#include "cli/CliHelp.h"

namespace {

const char kUsage[] = R"(Usage: kestrune-cli COMMAND [options]

Reads, programs and resets the seven settings of a servo on a serial line at
1200 bit/s, and shows and compares settings files, from a shell: the settings
job of the Kestrune window, for scripts and for setting many servos alike.

Commands:
  ports                  COM1 to COM8, the device each stands for and its state,
                         then every serial device of the machine
  read [-o FILE]         read the servo's settings and print them
  program FILE           program the servo with a settings file
  program --set N=V ...  change settings read from the servo (or from FILE)
  reset                  give the servo its factory settings
  show FILE              print a settings file as the window's Load reads it
  diff FILE_A FILE_B     compare two settings files

Options for read, program and reset:
  --port COMn|PATH  the port (default COM1, as the window): COM1 to COM8 as the
                    window names them, or a device such as /dev/ttyUSB0
  --adapter         talk to the Ombrivax adapter box instead of a servo
  --retries N       try a failed exchange again N more times (default 0)
  --timeout MS      wait at most MS milliseconds for a reply (default 3000)
  --hex             every byte sent and received, with milliseconds since the
                    port opened, on standard error
Options for every command:
  --json            one JSON object on standard output per result
  --help            explain the program, or the command given with it
  --version         the program's version

Exit codes:
  0  done
  1  diff found differences
  2  bad usage or a bad value
  3  port missing, busy or not permitted
  4  no answer (check the cable and the servo's power)
  5  the exchange failed (bad checksum, refusal, short reply)
  6  --verify found a difference
  7  a file could not be read or written
  130  stopped by Ctrl-C, SIGTERM or SIGHUP: the exchange under way ended,
       nothing more was sent, the port was closed as after every command

Nothing is sent to the servo unless the whole command line and its files are
valid. "kestrune-cli COMMAND --help" explains each command, with an example.
)";

const char kPorts[] = R"(Usage: kestrune-cli ports [--json]

Lists COM1 to COM8 with the device each stands for and its state (free, in use,
no permission, no device), then every serial device of the machine that has
hardware behind it. The names resolve as in the window: a link ports/COMn in the
data folder (beside the program when run from where it was built or unpacked,
else ~/.config/Kestrune) names the device; without one, COMn is the n-th serial
device.

Example:
  kestrune-cli ports
)";

const char kRead[] = R"(Usage: kestrune-cli read [-o FILE] [--port COMn|PATH] [--adapter]
                        [--retries N] [--timeout MS] [--json] [--hex]

Reads the settings from the servo (with --adapter: waits for the adapter to send
them) and prints them with the result. With -o FILE (--output FILE) it also
writes them as a settings file that the window's "Load" reads.

Example:
  kestrune-cli read --port COM3 -o servo-left-knee.txt
)";

const char kProgram[] = R"(Usage: kestrune-cli program FILE [--set NAME=VALUE ...] [options]
       kestrune-cli program --set NAME=VALUE ... [options]

Programs the servo with the settings of FILE, a settings file as the window's
"Save" writes it, or with the settings read from the servo first, in both cases
changed by each --set. NAME is one of PulseStretch, Speed, Punch, DeadBandWidth,
Damping, ProtectionTimer, Limit (the Limit index 0 to 50); a value outside the
setting's range is refused. A file with an unusable line is refused too.
  --verify       read the settings back after the write and compare all seven
  --backup FILE  read the servo's settings and save them to FILE first; nothing
                 is written when that read fails
  --each         a batch: after each servo, connect the next and press Enter
                 (Ctrl-D to stop); one line per servo, then a summary
With --adapter, the adapter asks for the settings of FILE when you start it.

Examples:
  kestrune-cli program walker.txt --verify --backup before.txt
  kestrune-cli program --set Punch=5 --set Limit=40 --port /dev/ttyUSB0
  kestrune-cli program walker.txt --each --verify
)";

const char kReset[] = R"(Usage: kestrune-cli reset [--backup FILE] [--verify] [options]

Gives the servo its factory settings (PulseStretch 3, Speed 3, Punch 1,
DeadBandWidth 2, Damping 1, ProtectionTimer 10, Limit 50), as the window's
"Reset". The adapter cannot reset a servo: --adapter is refused.
  --backup FILE  read and save the servo's settings first; no reset if that fails
  --verify       read the settings back afterwards and compare them

Example:
  kestrune-cli reset --backup old.txt --verify
)";

const char kShow[] = R"(Usage: kestrune-cli show FILE [--json]

Prints the settings of a settings file as the window's "Load" reads it, and says
which lines Load would replace (an unusable line, or a value outside the rules).
No port is opened.

Example:
  kestrune-cli show ServoData.txt
)";

const char kDiff[] = R"(Usage: kestrune-cli diff FILE_A FILE_B [--json]

Compares the settings of two settings files as the window's "Load" reads them
and prints each setting that differs. Exits with 1 when they differ, 0 when they
are the same. No port is opened.

Example:
  kestrune-cli diff left-knee.txt right-knee.txt
)";

}  // namespace

QString MainHelp() {
    return QString::fromUtf8(kUsage);
}

QString CommandHelp(TCliCommand command) {
    switch (command) {
        case TCliCommand::Ports:
            return QString::fromUtf8(kPorts);
        case TCliCommand::Read:
            return QString::fromUtf8(kRead);
        case TCliCommand::Program:
            return QString::fromUtf8(kProgram);
        case TCliCommand::Reset:
            return QString::fromUtf8(kReset);
        case TCliCommand::Show:
            return QString::fromUtf8(kShow);
        case TCliCommand::Diff:
            return QString::fromUtf8(kDiff);
        case TCliCommand::None:
            break;
    }
    return MainHelp();
}
