#include "platform/core/RunningMarker.h"
#include "platform/ui/Application.h"
#include "window/MainForm.h"
#include "window/MainFormLayout.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    MarkProgramRunning();
    // The name shown for the running program; the window keeps its own caption.
    app.setApplicationName(QString::fromUtf8(kApplicationTitle));
    // The menu entry of an installed program, so the desktop shows its name and icon.
    app.setDesktopFileName(QStringLiteral("org.kestrune.Kestrune"));
    QuitOnTerminationSignals();
    TForm1 form;
    // A request to end that came while a box of the start was open: the event
    // loop has not run yet, so end here; the window still writes its last settings.
    if (TerminationRequested())
        return 0;
    form.show();
    // Asked for, since without a window manager nothing activates a new window
    // and keys would not reach it.
    form.activateWindow();
    return app.exec();
}
