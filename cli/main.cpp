// kestrune-cli: the servo settings job from a shell. No window and no display.
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <csignal>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliText.h"
#include "platform/core/PathBytes.h"
#include "platform/core/RunningMarker.h"
#include "platform/core/Termination.h"

int main(int argc, char** argv) {
#ifndef _WIN32
    // A closed pipe is a failed write that the program reports and ends on
    // (EPIPE), not a signal that kills it before a file is saved.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    MarkProgramRunning();
    // One language for the whole run, from the user's interface languages.
    InstallCliTranslation(app, CommandLineLanguage(QLocale::system().uiLanguages()));
    // Ctrl-C, SIGTERM and SIGHUP end a command as the window's Abort does: the
    // commands see the request and end themselves, closing the port.
    SetTerminationEnding(nullptr);
    TakeTerminationSignals();
    std::vector<std::string> args;
#ifdef _WIN32
    // The system's own text of the arguments; file names are UTF-8 from here on.
    const QStringList text = QCoreApplication::arguments();
    for (qsizetype i = 1; i < text.size(); ++i) args.push_back(PathBytes(text[i]));
#else
    // The bytes as given: a file name need not be text in any encoding.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
    return RunCli(args, TCliStreams{});
}
