#pragma once
#include <QCoreApplication>
#include <QString>

#include "platform/core/Language.h"

// The command line's own texts: written in English, with their Japanese in
// translations/kestrune-cli_ja.ts (context "CliText").
struct CliText {
    Q_DECLARE_TR_FUNCTIONS(CliText)
};

// A text of several lines (CR LF) on one line for a terminal, its lines
// joined by `joint`; and its first line alone, where the command line says
// the rest in its own words.
QString OnOneLine(const QString& text, const QString& joint = QStringLiteral(" "));
QString FirstLine(const QString& text);

// Texts put together as the run's language does it: a line and what follows
// it ("; " in English, "。" in Japanese), a list, a text and its detail in
// brackets, and the system's reason after a text.
QString Joined(const QString& first, const QString& then);
QString ListText(const QStringList& items);
QString WithDetail(const QString& text, const QString& detail);
QString ReasonSuffix(const QString& reason);

// The command line's Japanese, and the English plural forms of its texts that
// count something ("1 servo", "2 servos"), built into kestrune-cli.
extern const char kCliJapaneseTranslation[];
extern const char kCliEnglishPlurals[];

// Installs what the run's language needs: for English the program's English
// texts and the command line's plural forms, for Japanese the command line's
// Japanese. False when a file cannot be loaded; every text then stays as
// written (English for the command line's, with "(s)" where it counts,
// Japanese for the system's), never empty.
bool InstallCliTranslation(
    QCoreApplication& app, TLanguage language,
    const QString& englishFile = QString::fromLatin1(kEnglishTranslation),
    const QString& japaneseFile = QString::fromLatin1(kCliJapaneseTranslation),
    const QString& pluralsFile = QString::fromLatin1(kCliEnglishPlurals));
