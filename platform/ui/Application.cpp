#include "platform/ui/Application.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <csignal>

#include "platform/ui/MouseTracker.h"

namespace {

ErrorBoxHook& ErrorHook() {
    static ErrorBoxHook hook;
    return hook;
}

void ShowErrorBox(const QString& message) {
    if (ErrorHook()) {
        ErrorHook()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallJapaneseTranslations(*this);
    // The classic look the program was designed for: flat 3-D bevels, 13-pixel
    // check marks and the system colours.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        setStyle(style);
    setFont(WindowFont());
    TMouseTracker::Install(*this);
    SetExceptionReport(ShowErrorBox);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
}

QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    // Fully hinted glyphs take whole pixels each: at 12 pixels without
    // antialiasing anything less spaces the letters unevenly.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void InstallJapaneseTranslations(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
#ifdef _WIN32
    // A static Windows build carries the captions itself.
    const QString folder = QStringLiteral(":/translations");
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         folder))
        app.installTranslator(translator);
    else
        delete translator;
}

void SetErrorBoxHook(ErrorBoxHook hook) {
    ErrorHook() = std::move(hook);
}

namespace {
bool g_terminationRequested = false;

TerminationHandler& Terminator() {
    static TerminationHandler handler;
    return handler;
}
}  // namespace

void RequestTermination() {
    g_terminationRequested = true;
    if (Terminator() && Terminator()())
        return;
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void SetTerminationHandler(TerminationHandler handler) {
    Terminator() = std::move(handler);
}

bool TerminationRequested() {
    return g_terminationRequested;
}

void ClearTerminationRequest() {
    g_terminationRequested = false;
}

#ifndef _WIN32
namespace {
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void TakeTerminationRequest() {
    char buffer[16];
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    RequestTermination();
}
}  // namespace

void QuitOnTerminationSignals() {
    if (g_signalPipe[0] < 0) {
        if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, TakeTerminationRequest);
    }
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}
#endif
