// kestrune-cli: the servo settings job from a shell. No window and no display.
#include <QCoreApplication>
#include <QStringList>

#include "cli/CliCommands.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCli(args, TCliStreams{});
}
