// servo-sim: a simulated servo or adapter box on a pseudo-terminal.
#include <signal.h>

#include <QDir>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <optional>

#include "tools/servo-sim/ServoSim.h"

using namespace servosim;

namespace {

// Success covers both the help text and a run ended by a signal. A command line that cannot be
// parsed gives 2, and a simulator that fails to start or stops by itself gives 1, so a calling
// script can tell the cases apart.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;
constexpr int kByteMax = 0xFF;
// Upper bound on how long a failure goes unnoticed: main wakes this often to look at the status. A
// stop signal ends the wait at once, so this does not delay shutdown.
constexpr time_t kFailureCheckSeconds = 1;

// Follows the usage line, which names the program as it was started
// (servo-sim in the build, kestrune-servo-sim installed).
const char kHelp[] = R"(
Plays a servo, or the adapter box, on a pseudo-terminal so that Kestrune can be
tried without hardware. The terminal is linked as ports/COM<n> in the folder you
name; Kestrune looks for that link in its own folder, so give the folder that
holds the Kestrune program and choose COM<n> in Kestrune's port list.

The simulator talks at the real pace of the line, 1200 bit/s (about 8.3 ms a
byte), logs every byte it receives and sends in hexadecimal, and runs until it
is interrupted (Ctrl+C) or terminated; then it removes its link.

Options:
  --folder DIR      folder to link ports/COM<n> in, made when it is missing
                    (default: the current folder)
  --port N          the n of COM<n> (default: 1)
  --role ROLE       what to play (default: servo):
                      servo            a servo wired straight to the port; it
                                       echoes every byte and answers "Read",
                                       "Program" and "Reset" (target "Servo")
                      adapter-send     the adapter box giving its settings:
                                       use "Read" with target "Adapter"
                      adapter-request  the adapter box asking for settings:
                                       use "Program" with target "Adapter"
  --settings LIST   the eight values it holds, comma-separated: PulseStretch,
                    Speed, Punch, DeadBandWidth, Damping, ProtectionTimer, upper
                    limit, lower limit (default: 3,3,1,2,1,10,2200,800, the
                    factory settings). Out-of-range values are allowed, to see
                    what the program makes of them.
  --fault FAULT     misbehave (default: none):
                      unpowered         servo: echo only; adapter: sends nothing
                      silent            sends nothing at all
                      wrong-checksum    read reply or settings frame with a bad
                                        checksum
                      refusal           servo: answers a program request with
                                        0x15 instead of 0x06
                      short-reply       reply (echo included) or frame cut off
                                        after 7 bytes
                      garbage           junk in place of the answer
                      header-zero       read reply or settings frame whose block
                                        header is 0 (checksum right)
                      wrong-first-byte  adapter-request: sends 0xD5 instead of
                                        its read request 0xC5
                      keeps-settings    servo: acknowledges a program request
                                        but keeps its old settings
  --first-byte N    first byte of the adapter's settings frame (default: 0xD5)
  --unpaced         send at once instead of at 1200 bit/s
  --log FILE        append the log to FILE instead of stderr
  --quiet           no log
  --help            show this text

An existing ports/COM<n> that names a device that is there (a real port, or
another simulator's terminal) is left alone, and the simulator refuses to start;
a link left behind by a simulator that was killed is replaced.

A servo ignores a program request whose checksum is wrong: it gives no
acknowledgement, so the program sees only its echo.

To use a real servo instead, point the link at its serial device, for example
  ln -sf /dev/ttyUSB0 <folder>/ports/COM1
and make sure your user is in the "dialout" group.
)";

// The help flag sits beside the options because main acts on it before any simulator is made.
struct Command {
    SimOptions options;
    bool help = false;
};

// Reads the words from left to right, so a repeated option overwrites its earlier value. On
// nullopt, error holds the text main prints. Only the form of each value is checked here: a port
// of 9999, or a fault that has no meaning for the role, still parses.
std::optional<Command> Parse(const QStringList& args, QString* error) {
    Command command;
    command.options.folder = QDir::currentPath();
    // Differs from the default in SimOptions, where an empty name means no log: run from the
    // command line, the simulator logs to stderr unless told otherwise.
    command.options.logFile = QStringLiteral("-");
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Takes the next word as the option's value and advances i past it, so the loop does not
        // read it as an option. The word is taken whatever it looks like: "--log --quiet" logs to
        // a file named "--quiet". arg stays bound to the option itself, which keeps the error
        // texts right.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 needs a value").arg(arg);
                return std::nullopt;
            }
            return args[++i];
        };
        // Returns nullopt itself, so a caller can set the error and leave Parse in one statement.
        auto bad = [&](const QString& text) {
            *error = QStringLiteral("bad value for %1: %2").arg(arg, text);
            return std::nullopt;
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            command.help = true;
        } else if (arg == QLatin1String("--unpaced")) {
            command.options.paced = false;
        } else if (arg == QLatin1String("--quiet")) {
            // Shares its field with --log, so whichever of the two comes last decides.
            command.options.logFile.clear();
        } else if (arg == QLatin1String("--folder") || arg == QLatin1String("--log")) {
            const auto text = value();
            if (!text)
                return std::nullopt;
            (arg == QLatin1String("--folder") ? command.options.folder : command.options.logFile) =
                *text;
        } else if (arg == QLatin1String("--port") || arg == QLatin1String("--first-byte")) {
            const auto text = value();
            if (!text)
                return std::nullopt;
            bool ok = false;
            // Base 0 lets the prefix choose the base: "0xD5" gives 213, but a leading zero means
            // octal, so "010" gives 8. Empty text, trailing junk and overflow clear ok.
            const int number = text->toInt(&ok, 0);
            if (!ok)
                return bad(*text);
            if (arg == QLatin1String("--port")) {
                command.options.port = number;
            } else {
                // Checked before the cast, which would otherwise wrap silently: 256 would become
                // 0.
                if (number < 0 || number > kByteMax)
                    return bad(*text);
                command.options.firstByte = std::uint8_t(number);
            }
        } else if (arg == QLatin1String("--role")) {
            const auto text = value();
            if (!text)
                return std::nullopt;
            const auto role = RoleFromName(*text);
            if (!role)
                return bad(*text);
            command.options.role = *role;
        } else if (arg == QLatin1String("--fault")) {
            const auto text = value();
            if (!text)
                return std::nullopt;
            const auto fault = FaultFromName(*text);
            if (!fault)
                return bad(*text);
            command.options.fault = *fault;
        } else if (arg == QLatin1String("--settings")) {
            const auto text = value();
            if (!text)
                return std::nullopt;
            // Malformed text fails here; command.options keeps its factory settings until a whole
            // list has been read.
            const auto settings = SettingsFromText(*text);
            if (!settings)
                return bad(*text);
            command.options.settings = *settings;
        } else {
            *error = QStringLiteral("unknown option %1 (see --help)").arg(arg);
            return std::nullopt;
        }
    }
    return command;
}

}  // namespace

// Parses, blocks the stop signals, starts the simulator and then only waits, since the simulator
// works on its own thread. The wait ends with a signal or with a failure the simulator reports,
// and both ways go through Stop so that the link is removed.
int main(int argc, char** argv) {
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    // Messages use the last path part, so "/usr/bin/servo-sim" prints as "servo-sim". The fixed
    // name serves when argc is 0 or argv[0] is empty.
    const char* name = slash ? slash + 1 : (argc > 0 && *argv[0] ? argv[0] : "servo-sim");
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto command = Parse(args, &error);
    if (!command) {
        std::fprintf(stderr, "%s: %s\n", name, error.toLocal8Bit().constData());
        return kExitUsage;
    }
    // Looked at only after the whole line has parsed, so "--help" followed by an unknown option is
    // still a usage error.
    if (command->help) {
        std::printf("Usage: %s [options]\n", name);
        std::fputs(kHelp, stdout);
        return kExitOk;
    }

    // Blocked before the simulator's thread exists, so only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, signal);
    // A new thread inherits this mask, so the order matters. A signal that arrives while Start is
    // running stays pending and is picked up by the first wait below, instead of killing the
    // process with its link left in place.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ServoSim sim;
    if (!sim.Start(command->options, &error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.toLocal8Bit().constData());
        return kExitFailed;
    }
    std::printf("%s: %s on %s, linked as %s\n", name,
                RoleName(command->options.role).toLocal8Bit().constData(),
                sim.DevicePath().toLocal8Bit().constData(),
                sim.LinkPath().toLocal8Bit().constData());
    // Stdout is fully buffered when it is a pipe or file; without the flush, a script waiting for
    // this line would not see it while the simulator runs.
    std::fflush(stdout);

    // Woken now and then to notice a simulator that stopped by itself.
    const timespec check{kFailureCheckSeconds, 0};
    // A caught signal gives its positive number and ends the loop. A timeout or an interrupted
    // wait gives -1, and both simply lead to another look at the status.
    while (sigtimedwait(&stopSignals, nullptr, &check) < 0) {
        // The failure text is the sign to go by: Running() stays true after the thread has given
        // up, because the thread remains joinable until Stop.
        const QString failure = sim.Status().failure;
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", name, failure.toLocal8Bit().constData());
            sim.Stop();
            return kExitFailed;
        }
    }
    // Reached only through one of the three stop signals, which count as a normal end.
    sim.Stop();
    return kExitOk;
}
