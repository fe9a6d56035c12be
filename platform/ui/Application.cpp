#include "platform/ui/Application.h"

#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "platform/ui/MessageBoxes.h"
#include "platform/ui/MouseTracker.h"

namespace {

TErrorBoxHook& ErrorHook() {
    static TErrorBoxHook hook;
    return hook;
}

void ShowErrorBox(const QString& message) {
    if (TerminationRequested()) {
        WriteEndingLine(message);
        return;
    }
    if (ErrorHook()) {
        ErrorHook()(message);
        return;
    }
    ShowErrorOk(QApplication::activeWindow(), message);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallTranslations(*this, WindowLanguage(QLocale::system().uiLanguages()));
    // The classic look the program was designed for: flat 3-D bevels, 13-pixel
    // check marks and the system colours.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        setStyle(style);
    setFont(WindowFont());
    TMouseTracker::Install(*this);
    SetExceptionReport(ShowErrorBox);
    Wait();
}

// Catches std::exception here, before it can unwind through Qt's event loop, and reports the event
// as not handled; other thrown types pass through.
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
    // The window's text is drawn as the desktop draws text: antialiased and
    // hinted as the system's font settings say. Without antialiasing, word
    // spaces shrank to a pixel at 100 % and letter weights went uneven when
    // scaled. The owner-drawn buttons, the pictures and the logo draw their
    // own text pixel-exact, unantialiased.
    font.setStyleStrategy(QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}

TLanguage InstallTranslations(QApplication& app, TLanguage language) {
    // A failed English load falls through to the Japanese branch, which also sets the locale, so
    // callers must go by the returned language and not the one they asked for.
    if (language == TLanguage::English && InstallProgramTranslation(app, language)) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return TLanguage::English;
    }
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
    return TLanguage::Japanese;
}

void SetErrorBoxHook(TErrorBoxHook hook) {
    ErrorHook() = std::move(hook);
}

void QuitOnTerminationSignals() {
    // The ending is set before the signals are taken, so that the first request already finds it
    // in place of the default.
    SetTerminationEnding([] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    TakeTerminationSignals();
}
