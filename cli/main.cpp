// kestrune-cli: the servo settings job from a shell. No window and no display.
#include <QCoreApplication>
#include <QStringList>

#include "cli/CliCommands.h"
#include "platform/core/RunningMarker.h"
#include "platform/core/Termination.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    MarkProgramRunning();
    // Ctrl-C, SIGTERM and SIGHUP end a command as the window's Abort does: the
    // commands see the request and end themselves, closing the port.
    SetTerminationEnding(nullptr);
    TakeTerminationSignals();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCli(args, TCliStreams{});
}
