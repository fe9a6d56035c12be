#include "platform/core/Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

const char kEnglishTranslation[] = ":/translations/kestrune_en.qm";

namespace {

enum class TFirstLanguage { None, CLocale, Japanese, Other };

// "ja_JP.UTF-8@x" and "ja-JP" alike: the name without encoding or modifier.
QString BareName(const QString& entry) {
    QString name = entry.trimmed();
    const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    return end < 0 ? name : name.left(end);
}

TFirstLanguage FirstLanguage(const QStringList& uiLanguages) {
    for (const QString& entry : uiLanguages) {
        const QString name = BareName(entry);
        if (name.isEmpty())
            continue;
        if (name.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0)
            return TFirstLanguage::CLocale;
        // An unknown code ("xx") gives Qt's C locale: that is another language,
        // not the C locale.
        return QLocale(name).language() == QLocale::Japanese ? TFirstLanguage::Japanese
                                                             : TFirstLanguage::Other;
    }
    return TFirstLanguage::None;
}

}  // namespace

TLanguage WindowLanguage(const QStringList& uiLanguages) {
    return FirstLanguage(uiLanguages) == TFirstLanguage::Other ? TLanguage::English
                                                               : TLanguage::Japanese;
}

TLanguage CommandLineLanguage(const QStringList& uiLanguages) {
    return FirstLanguage(uiLanguages) == TFirstLanguage::Japanese ? TLanguage::Japanese
                                                                  : TLanguage::English;
}

bool InstallProgramTranslation(QCoreApplication& app, TLanguage language, const QString& file) {
    if (language == TLanguage::Japanese)
        return true;
    auto* translator = new QTranslator(&app);
    // A file that loads but holds nothing (a damaged one can) would leave the
    // texts Japanese while the rest speaks English.
    if (!translator->load(file) || translator->isEmpty()) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}
