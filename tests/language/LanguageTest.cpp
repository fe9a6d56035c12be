/*
 * Tests which language is picked from a list of UI language codes, whether the English translation
 * matches the Japanese source texts, and what the running application shows once a translation is
 * installed. The translation tests parse the .ts file, built in as a resource, into TsEntry
 * records and compare them with kSourceTexts, with the compiled translation and, outside Windows,
 * with what lupdate extracts. Records are matched as "context|source" keys, so their order plays
 * no part. The application object is shared by the whole program, so a test that installs a
 * translator must take it out again, or later tests would no longer see Japanese.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

#include "language/SourceTexts.h"
#include "platform/core/Language.h"
#include "support/QtPrinters.h"

namespace {

// ---- Which language ----

struct RuleCase {
    // Becomes the last part of the generated test's name, so it must be unique in the list and
    // hold no spaces or hyphens, which GoogleTest rejects there.
    const char* name;
    // In order of preference. Blank entries, "C", "POSIX" and a bare modifier count as naming no
    // language.
    QStringList uiLanguages;
    // Differs from commandLine just in the rows whose list names no language: there the window is
    // Japanese and the command line English.
    TLanguage window;
    TLanguage commandLine;
};

class LanguageRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LanguageRule, TheFirstLanguageDecides) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(WindowLanguage(c.uiLanguages), c.window);
    EXPECT_EQ(CommandLineLanguage(c.uiLanguages), c.commandLine);
}

constexpr TLanguage ja = TLanguage::Japanese;
constexpr TLanguage en = TLanguage::English;

// The search stops at the first entry that names a language. {"", "ja"} passes over the blank and
// gives Japanese, while {"zz-ZZ", "ja"} stops at zz-ZZ and gives English although Japanese comes
// next.
INSTANTIATE_TEST_SUITE_P(
    Lists, LanguageRule,
    ::testing::Values(
        // The window as designed, the command line as shell tools.
        RuleCase{"NoLanguage", {}, ja, en}, RuleCase{"CLocale", {"C"}, ja, en},
        RuleCase{"Posix", {"POSIX"}, ja, en}, RuleCase{"CUtf8", {"C.UTF-8"}, ja, en},
        RuleCase{"OnlyEmptyEntries", {"", " "}, ja, en}, RuleCase{"Japanese", {"ja"}, ja, ja},
        RuleCase{"JapaneseFromLang", {"ja-JP", "ja-Jpan-JP", "ja"}, ja, ja},
        RuleCase{"JapaneseLocaleName", {"ja_JP.UTF-8"}, ja, ja},
        RuleCase{"JapaneseAfterAnEmptyEntry", {"", "ja"}, ja, ja},
        RuleCase{"JapaneseFirstOfTwo", {"ja", "en"}, ja, ja},
        RuleCase{"EnglishFirstOfTwo", {"en", "en-US", "ja"}, en, en},
        RuleCase{"English", {"en-GB"}, en, en},
        RuleCase{"German", {"de-DE", "de-Latn-DE", "de"}, en, en},
        // An unknown or malformed code is a language, just not one we have.
        RuleCase{"UnknownCode", {"xx", "C"}, en, en}, RuleCase{"Malformed", {"12-!", "ja"}, en, en},
        RuleCase{"ModifierOnly", {"@euro"}, ja, en},
        RuleCase{"JapaneseSecondAfterUnknown", {"zz-ZZ", "ja"}, en, en}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The translation file ----

struct TsEntry {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete", or empty when finished
};

// An element's text; a line's CR is written as <byte value="xd"/>.
QString ReadText(QXmlStreamReader& xml) {
    QString text;
    // The reader must stand on the element's start tag. The end tag of a nested byte element is
    // passed over; the first other end tag closes the text, so no further kind of child element
    // may occur inside.
    while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() == u"byte") {
        // Text can arrive in several pieces around the byte elements, hence the appending. For a
        // byte element the leading x of the value is cut off and the rest read as hexadecimal:
        // "xd" becomes "d", then 0x0D, a carriage return.
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == u"byte")
            text +=
                QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUShort(nullptr, 16));
        else if (xml.atEnd())
            break;
    }
    return text;
}

// The failed expectations here don't stop the test, so a caller may get a short or empty list
// along with the failure. A message without a translation element yields no entry, because the
// push happens there.
std::vector<TsEntry> ReadTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TsEntry> entries;
    QXmlStreamReader xml(&file);
    // Holds for all messages up to the next name element, since a context's name stands once,
    // ahead of its messages.
    QString context;
    TsEntry entry;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Starting afresh keeps the source of the previous message from leaking into this one.
            entry = TsEntry{context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            entry.source = ReadText(xml);
        } else if (xml.name() == u"translation") {
            // The attribute has to be taken before ReadText, which moves the reader on past the
            // start tag.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = ReadText(xml);
            entries.push_back(entry);
        }
    }
    // The loop also ends on malformed XML, as atEnd() is true after an error; this tells that case
    // from a complete read.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The file in the tree, carried by this test as a resource.
const std::vector<TsEntry>& Committed() {
    // Parsed once, at the first call, so a failure to read the file is reported in whichever test
    // calls first.
    static const std::vector<TsEntry> entries = ReadTs(QStringLiteral(":/test/kestrune_en.ts"));
    return entries;
}

// Compares neither translations nor types, and duplicates collapse. The context keeps equal texts
// apart: "通信に失敗しました" is there under both Commands and LinkTexts. A bar within a source, as in the
// file filter, does no harm because the context comes first and holds none.
QSet<QString> Keys(const std::vector<TsEntry>& entries) {
    QSet<QString> keys;
    for (const TsEntry& e : entries) keys.insert(e.context + QLatin1Char('|') + e.source);
    return keys;
}

QStringList Placeholders(const QString& text) {
    QStringList found;
    for (const auto& m : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text))
        found << m.captured();
    // Sorted because English may need another word order: "%2 from %1" and "%1 … %2" both give %1,
    // %2. Repeats are kept, so a placeholder used twice must be used twice in both texts.
    found.sort();
    return found;
}

// Kana, kanji and full-width forms: what an English text must not hold. The
// lenticular brackets of the explanations' headings are kept as they are.
bool HasJapaneseLetters(const QString& text) {
    for (QChar c : text) {
        // 0x3001 and 0x3002, the Japanese comma and full stop, are tested singly so that the
        // brackets 0x3010 and 0x3011 pass. The full-width colon, 0xFF1A, falls in the last range
        // and is caught.
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF) || u == 0x3001 || u == 0x3002)
            return true;
    }
    return false;
}

QStringList Lines(const QString& text) {
    // A lone LF doesn't split, so it stays hidden inside a line; the shape test looks for it
    // separately.
    return text.split(QStringLiteral("\r\n"));
}

// The spaces a line starts with.
qsizetype Indent(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && line[n] == QLatin1Char(' ')) ++n;
    return n;
}

TEST(TranslationFile, EveryEntryIsFinishedEnglishOfTheSameShape) {
    QTranslator compiled;
    ASSERT_TRUE(compiled.load(QString::fromLatin1(kEnglishTranslation)));
    // With no entries the loop below would check nothing and still pass.
    ASSERT_FALSE(Committed().empty());
    for (const TsEntry& e : Committed()) {
        SCOPED_TRACE((e.context + QStringLiteral(": ") + e.source).toStdString());
        // In a .ts file a finished translation carries no type attribute, which reads as an empty
        // string.
        EXPECT_EQ(e.type, QString());
        EXPECT_FALSE(e.translation.trimmed().isEmpty());
        EXPECT_NE(e.translation, e.source);
        EXPECT_FALSE(HasJapaneseLetters(e.translation)) << e.translation.toStdString();
        // The program fills the same arguments into either language, so a lost %1 would drop a
        // file name from the message.
        EXPECT_EQ(Placeholders(e.translation), Placeholders(e.source));
        // Line by line as the Japanese: the same lines, each with its indent.
        const QStringList source = Lines(e.source), english = Lines(e.translation);
        // Must stop the test on a mismatch, since the loop below uses the source's line numbers to
        // index both lists.
        ASSERT_EQ(english.size(), source.size()) << e.translation.toStdString();
        for (qsizetype i = 0; i < source.size(); ++i)
            EXPECT_EQ(Indent(english[i]), Indent(source[i])) << "line " << i;
        // Each CRLF holds one LF, so the two counts agree unless an LF stands alone: "a\r\nb\n"
        // has two LFs but one CRLF and fails.
        EXPECT_FALSE(e.translation.contains(QLatin1Char('\n')) &&
                     e.translation.count(QLatin1Char('\n')) != e.translation.count(u"\r\n"))
            << "bare LF";
        // What the programs carry is this very text.
        EXPECT_EQ(compiled.translate(e.context.toUtf8().constData(), e.source.toUtf8().constData()),
                  e.translation);
    }
}

TEST(TranslationFile, ItsSourcesAreTheJapaneseTextsUnchanged) {
    QSet<QString> expected;
    for (const TSourceText& t : kSourceTexts)
        expected.insert(QString::fromUtf8(t.context) + QLatin1Char('|') +
                        QString::fromUtf8(t.japanese));
    // Equality of the sets works both ways: an entry missing from the file, an extra one and a
    // source text altered by a single character all fail.
    EXPECT_EQ(Keys(Committed()), expected);
}

// translate() hands back the source text when no installed translator has an entry for it. A
// translator left behind by another test would show up here.
TEST(TranslationFile, WithoutATranslationEveryTextIsItsJapaneseSource) {
    // The test program runs Japanese (see its main): no program translation.
    for (const TSourceText& t : kSourceTexts)
        EXPECT_EQ(QCoreApplication::translate(t.context, t.japanese),
                  QString::fromUtf8(t.japanese));
}

#ifndef _WIN32
// Every text the sources hand to the translation system has its entry, and
// every entry a text in the sources: a new text without English fails here.
TEST(TranslationFile, TheSourcesHoldExactlyItsTexts) {
    const QString lupdate = QStringLiteral(KESTRUNE_LUPDATE);
    // A missing tool fails the test instead of skipping it, so the check can't silently drop out
    // of a run.
    ASSERT_TRUE(QFile::exists(lupdate))
        << "lupdate (qt6-l10n-tools) is missing: " << KESTRUNE_LUPDATE;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A new file in an empty folder: lupdate merges into an existing one, and old entries could
    // then remain in the result.
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QStringList args = QString::fromUtf8(KESTRUNE_TEXT_SOURCES).split(QLatin1Char('|'));
    args << QStringLiteral("-silent") << QStringLiteral("-locations") << QStringLiteral("none")
         << QStringLiteral("-ts") << fresh;
    QProcess process;
    process.start(lupdate, args);
    // Also false when the process could not be started, not just after the two minutes run out.
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(Keys(ReadTs(fresh)), Keys(Committed()));
}
#endif

// ---- Loading it ----

class TranslationLoad : public ::testing::Test {
  protected:
    // Finds the translators by comparison: those that are direct children of qApp now but are not
    // in before_. findChildren returns a list of its own, so deleting inside the loop doesn't
    // disturb it. The truncation test also calls this by hand.
    void TearDown() override {
        // Whatever a case installed goes again; the other cases run Japanese.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            if (!before_.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
    }
    // Filled while the fixture is constructed, ahead of the test body, so translators that were
    // there already are left in place.
    QList<QTranslator*> before_ = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    QTemporaryDir dir;
};

TEST_F(TranslationLoad, JapaneseNeedsNoneAndEnglishComesFromTheProgram) {
    // Checked ahead of English, while no translation from this test is installed: asking for
    // Japanese succeeds and leaves the source text showing.
    EXPECT_TRUE(InstallProgramTranslation(*qApp, TLanguage::Japanese));
    EXPECT_EQ(QCoreApplication::translate("TCommX", "ポートをオープンできませんでした"),
              QStringLiteral("ポートをオープンできませんでした"));
    ASSERT_TRUE(InstallProgramTranslation(*qApp, TLanguage::English));
    EXPECT_EQ(QCoreApplication::translate("TCommX", "ポートをオープンできませんでした"),
              QStringLiteral("The port could not be opened"));
}

TEST_F(TranslationLoad, AMissingOrDamagedFileLeavesTheJapaneseTexts) {
    QFile real(QString::fromLatin1(kEnglishTranslation));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray qm = real.readAll();
    struct {
        const char* name;
        QByteArray bytes;  // empty: no file at all
    } cases[] = {{"missing", {}},
                 {"garbage", QByteArray(4096, '\x5a')},
                 {"header only", qm.left(16)},
                 {"empty", QByteArray("")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".qm"));
        // isNull, not isEmpty, decides: the "missing" row has a null array and gets no file, while
        // a zero-length array that isn't null still gets one.
        if (!c.bytes.isNull()) {
            // Closed at the end of this block, which puts the bytes on disk before the
            // installation reads the path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        EXPECT_FALSE(InstallProgramTranslation(*qApp, TLanguage::English, path));
        EXPECT_EQ(QCoreApplication::translate("TCommX", "ポートをオープンできませんでした"),
                  QStringLiteral("ポートをオープンできませんでした"));
    }
}

TEST_F(TranslationLoad, ATruncatedFileGivesEnglishOrJapaneseButNeverEmpty) {
    QFile real(QString::fromLatin1(kEnglishTranslation));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray qm = real.readAll();
    // One third, one half and all but the last byte: 3000 bytes would be cut to 1000, 1500 and
    // 2999.
    for (const qsizetype size : {qm.size() / 3, qm.size() / 2, qm.size() - 1}) {
        SCOPED_TRACE(size);
        const QString path = dir.filePath(QStringLiteral("cut%1.qm").arg(size));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(qm.left(size));
        f.close();
        // The result is not checked, because a cut file may be either refused or accepted; what
        // counts is the text shown afterwards.
        InstallProgramTranslation(*qApp, TLanguage::English, path);
        for (const TsEntry& e : Committed()) {
            const QString shown = QCoreApplication::translate(e.context.toUtf8().constData(),
                                                              e.source.toUtf8().constData());
            EXPECT_TRUE(shown == e.translation || shown == e.source) << shown.toStdString();
        }
        // Takes out this round's translator, which would otherwise go on answering for the next,
        // differently cut file.
        TearDown();
        before_ = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    }
}

}  // namespace
