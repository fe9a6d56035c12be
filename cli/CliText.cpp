#include "cli/CliText.h"

QString OnOneLine(const QString& text, const QString& joint) {
    return QString(text).replace(QLatin1String("\r\n"), joint);
}

QString FirstLine(const QString& text) {
    return text.section(QLatin1String("\r\n"), 0, 0);
}

QString Joined(const QString& first, const QString& then) {
    if (first.isEmpty() || then.isEmpty())
        return first + then;
    return CliText::tr("%1; %2").arg(first, then);
}

QString ListText(const QStringList& items) {
    QString text;
    for (const QString& item : items)
        text = text.isEmpty() ? item : CliText::tr("%1, %2").arg(text, item);
    return text;
}

QString WithDetail(const QString& text, const QString& detail) {
    return CliText::tr("%1 (%2)").arg(text, detail);
}

QString ReasonSuffix(const QString& reason) {
    return reason.isEmpty() ? QString() : CliText::tr(" (%1)").arg(reason);
}

const char kCliJapaneseTranslation[] = ":/translations/kestrune-cli_ja.qm";
const char kCliEnglishPlurals[] = ":/translations/kestrune-cli_en.qm";

bool InstallCliTranslation(QCoreApplication& app, TLanguage language, const QString& englishFile,
                           const QString& japaneseFile, const QString& pluralsFile) {
    if (language != TLanguage::English)
        return InstallTranslationFile(app, japaneseFile);
    const bool english = InstallProgramTranslation(app, language, englishFile);
    return InstallTranslationFile(app, pluralsFile) && english;
}
