#pragma once
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

// The application object: Japanese translations, the window font, the title and
// the default error box for exceptions that reach the event loop.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The Japanese proportional Gothic window font, 12 pixels.
QFont WindowFont();

// Loads the platform's Japanese captions for the standard boxes and dialogs.
void InstallJapaneseTranslations(QApplication& app);

// The default error box: shows the exception's message in a critical box and
// lets the program go on. Tests may replace the box with a hook.
void HandleException(const std::exception& error);
using ErrorBoxHook = std::function<void(const QString& message)>;
void SetErrorBoxHook(ErrorBoxHook hook);

// Runs a handler, sending any exception it raises to the default error box.
template <class F>
void RunGuarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

// SIGINT and SIGTERM end the event loop as closing the window does, so the
// program still writes its last settings.
void QuitOnTerminationSignals();

// Keeps the window alive inside a wait.
void ProcessMessages();
