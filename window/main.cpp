#include <cstdio>
#include <cstring>

#include "platform/core/RunningMarker.h"
#include "platform/ui/Application.h"
#include "window/MainForm.h"
#include "window/MainFormLayout.h"

// Last: its macros would clash with the framework's key names above.
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitWriteFailed = 1;

const char kVersionText[] = "Kestrune " KESTRUNE_VERSION
                            "\n"
                            "Copyright (c) 2026 the Kestrune developers\n"
                            "License: MIT <https://opensource.org/licenses/MIT>\n";

const char kHelpText[] =
    "Usage: kestrune [--help | --version]\n"
    "Reads, changes and writes the settings of a digital hobby servo over a serial\n"
    "line, in a window. Qt's own options (such as -platform) are taken too.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and the licence, and exit\n";

// Answered before the application object exists, so that they need no display.
// Anything else is left to Qt, as before.
struct TInfoOption {
    const char* name;
    const char* text;
};
const TInfoOption kInfoOptions[] = {{"--version", kVersionText}, {"--help", kHelpText}};

const char* InfoTextAskedFor(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const TInfoOption& option : kInfoOptions)
            if (std::strcmp(argv[i], option.name) == 0)
                return option.text;
    return nullptr;
}

// Writes a text the user asked for. On Windows the window program has no
// console of its own: the text goes where its output was sent, else to the
// console it was started from.
bool PutInfoText(const char* text) {
#ifdef _WIN32
    const HANDLE sent = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((sent == nullptr || sent == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console == INVALID_HANDLE_VALUE)
            return false;
        const DWORD size = DWORD(std::strlen(text));
        DWORD written = 0;
        const bool done = WriteFile(console, text, size, &written, nullptr) && written == size;
        CloseHandle(console);
        return done;
    }
#endif
    std::fputs(text, stdout);
    return std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* text = InfoTextAskedFor(argc, argv)) {
        return PutInfoText(text) ? kExitOk : kExitWriteFailed;
    }
    TApplication app(argc, argv);
    MarkProgramRunning();
    // The name shown for the running program; the window keeps its own caption.
    app.setApplicationName(QString::fromUtf8(kApplicationTitle));
    // The menu entry of an installed program, so the desktop shows its name and icon.
    app.setDesktopFileName(QStringLiteral("org.kestrune.kestrune"));
    QuitOnTerminationSignals();
    TForm1 form;
    int status = kExitOk;
    // A request to end that came while a box of the start was open: the event
    // loop has not run yet, so end here; the window still writes its last settings.
    if (!TerminationRequested()) {
        form.show();
        // Asked for, since without a window manager nothing activates a new window
        // and keys would not reach it.
        form.activateWindow();
        status = app.exec();
    }
    // The last settings are written here rather than by the destructor, so that
    // a file that could not be written is the exit status.
    form.FormDestroy(&form);
    return form.LastSettingsWritten() ? status : kExitWriteFailed;
}
