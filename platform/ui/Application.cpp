#include "platform/ui/Application.h"

#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "platform/ui/Exception.h"
#include "platform/ui/MouseTracker.h"

namespace {

ErrorBoxHook& ErrorHook()
{
    static ErrorBoxHook hook;
    return hook;
}

QString MessageOf(const std::exception& error)
{
    if (auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallJapaneseTranslations(*this);
    // The classic look the program was designed for: flat 3-D bevels, 13-pixel
    // check marks and the system colours.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        setStyle(style);
    setFont(WindowFont());
    TMouseTracker::Install(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
}

QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void InstallJapaneseTranslations(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

void HandleException(const std::exception& error)
{
    const QString message = MessageOf(error);
    if (ErrorHook()) {
        ErrorHook()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(),
                          message);
}

void SetErrorBoxHook(ErrorBoxHook hook) { ErrorHook() = std::move(hook); }

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

namespace {
QString& ProgramFolderOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

void SetProgramFolder(const QString& folder) { ProgramFolderOverride() = folder; }

QString ProgramFolder()
{
    QString folder = ProgramFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                                       : ProgramFolderOverride();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
