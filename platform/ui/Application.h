#pragma once
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

#include "platform/core/EventLoop.h"
#include "platform/core/Language.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Termination.h"
#include "platform/ui/FontWarmUp.h"

// The application object: the translations of the window's language, the window
// font, the title and the default error box for exceptions that reach the event loop.
// The font warm-up is the first base so that it starts before Qt's own set-up.
class TApplication : private TFontWarmUp, public QApplication {
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The Japanese proportional Gothic window font, 12 pixels.
QFont WindowFont();

// Installs the translations of a language: for Japanese the platform's Japanese
// captions of the standard boxes and dialogs; for English the program's English
// texts, Qt's own being English. When the English texts cannot be loaded the
// program stays Japanese throughout. Returns the language installed.
TLanguage InstallTranslations(QApplication& app, TLanguage language);

// The default error box, which TApplication makes the report of
// HandleException: shows the exception's message in a critical box and lets the
// program go on. Tests may replace the box with a hook. While the program ends
// on a termination request the message goes to standard error as one line.
using TErrorBoxHook = std::function<void(const QString& message)>;
void SetErrorBoxHook(TErrorBoxHook hook);

// Termination requests (platform/core/Termination.h) for the window: one that
// the termination handler does not take ends the event loop as closing the
// window does. Either way the program still writes its last settings.
void QuitOnTerminationSignals();
