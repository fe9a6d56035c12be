#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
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
    QString translation;  // the first form of one that counts
    QString type;         // "unfinished", "vanished", "obsolete", or empty when finished
    QStringList forms;    // each plural form of a text that counts (%n)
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

std::vector<TsEntry> ReadTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TsEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry entry;
    bool numerus = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            entry = TsEntry{context, {}, {}, {}, {}};
            numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
        } else if (xml.name() == u"source") {
            entry.source = ReadText(xml);
        } else if (xml.name() == u"translation") {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!numerus) {
                entry.translation = ReadText(xml);
                entries.push_back(entry);
            }
        } else if (xml.name() == u"numerusform") {
            entry.forms << ReadText(xml);
            entry.translation = entry.forms.first();
            if (entry.forms.size() == 1)
                entries.push_back(entry);
            else
                entries.back() = entry;
        }
    }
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

// The command line's own English texts with their Japanese.
const std::vector<TsEntry>& CommandLineJapanese() {
    static const std::vector<TsEntry> entries = ReadTs(QStringLiteral(":/test/kestrune-cli_ja.ts"));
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
    for (const auto& m : QRegularExpression(QStringLiteral("%[\\dn]")).globalMatch(text))
        found << m.captured();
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

bool HasAsciiLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
}

// A full-width bracket or punctuation mark takes the place of the space before
// an English one: " (%1)" is "（%1）".
bool StartsFullWidth(const QString& text) {
    const char16_t u = text.isEmpty() ? 0 : text[0].unicode();
    return (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// The English plural forms of the command line's texts that count.
const std::vector<TsEntry>& CommandLinePlurals() {
    static const std::vector<TsEntry> entries = ReadTs(QStringLiteral(":/test/kestrune-cli_en.ts"));
    return entries;
}

TEST(TranslationFile, TheCommandLineHasFinishedJapaneseForEachOfItsTexts) {
    ASSERT_FALSE(CommandLineJapanese().empty());
    for (const TsEntry& e : CommandLineJapanese()) {
        SCOPED_TRACE(e.source.toStdString());
        EXPECT_EQ(e.context, QStringLiteral("CliText"));
        EXPECT_EQ(e.type, QString());
        EXPECT_FALSE(e.translation.trimmed().isEmpty());
        EXPECT_NE(e.translation, e.source);
        EXPECT_TRUE(HasJapaneseLetters(e.translation)) << e.translation.toStdString();
        EXPECT_FALSE(HasJapaneseLetters(e.source)) << "an English source";
        // Words, or the punctuation that joins texts ("%1; %2").
        EXPECT_TRUE(HasAsciiLetters(e.source) || !Placeholders(e.source).isEmpty());
        EXPECT_EQ(Placeholders(e.translation), Placeholders(e.source));
        // Japanese has one plural form.
        EXPECT_EQ(e.forms.size(), e.source.contains(QStringLiteral("%n")) ? 1 : 0);
        // A line's start and end as the English: progress and tables rely on them.
        EXPECT_EQ(e.translation.startsWith(QLatin1Char('\r')),
                  e.source.startsWith(QLatin1Char('\r')));
        EXPECT_EQ(e.translation.endsWith(QLatin1Char('\n')), e.source.endsWith(QLatin1Char('\n')));
        if (Indent(e.source) == 1 && StartsFullWidth(e.translation))
            continue;
        EXPECT_EQ(Indent(e.translation), Indent(e.source));
    }
}

// Each text that counts has its English singular and plural; no other text is
// in the file, so the English stays where it is written.
TEST(TranslationFile, TheCommandLineTextsThatCountHaveEnglishPluralForms) {
    QSet<QString> counting;
    for (const TsEntry& e : CommandLineJapanese())
        if (e.source.contains(QStringLiteral("%n")))
            counting.insert(e.context + QLatin1Char('|') + e.source);
    ASSERT_FALSE(counting.isEmpty());
    EXPECT_EQ(Keys(CommandLinePlurals()), counting);
    for (const TsEntry& e : CommandLinePlurals()) {
        SCOPED_TRACE(e.source.toStdString());
        EXPECT_EQ(e.type, QString());
        ASSERT_EQ(e.forms.size(), 2);
        for (const QString& form : e.forms) {
            EXPECT_EQ(Placeholders(form), Placeholders(e.source));
            EXPECT_FALSE(form.contains(QStringLiteral("(s)"))) << form.toStdString();
            EXPECT_EQ(form.endsWith(QLatin1Char('\n')), e.source.endsWith(QLatin1Char('\n')));
        }
        EXPECT_NE(e.forms[0], e.forms[1]);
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
    ASSERT_TRUE(QFile::exists(lupdate))
        << "lupdate (qt6-l10n-tools) is missing: " << KESTRUNE_LUPDATE;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QStringList args = QString::fromUtf8(KESTRUNE_TEXT_SOURCES).split(QLatin1Char('|'));
    args << QStringLiteral("-silent") << QStringLiteral("-locations") << QStringLiteral("none")
         << QStringLiteral("-ts") << fresh;
    QProcess process;
    process.start(lupdate, args);
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The Japanese texts in the English file, the command line's own in its
    // Japanese file: each text in exactly one.
    EXPECT_TRUE(Keys(Committed()).intersects(Keys(CommandLineJapanese())) == false);
    const QSet<QString> inSources = Keys(ReadTs(fresh));
    const QSet<QString> inFiles = Keys(Committed()) | Keys(CommandLineJapanese());
    EXPECT_EQ(QStringList((inSources - inFiles).values()), QStringList()) << "without an entry";
    EXPECT_EQ(QStringList((inFiles - inSources).values()), QStringList()) << "stale entries";
}
#endif

#ifndef _WIN32
// ---- Formats in the sources ----

// A string literal of the sources, and whether it is an argument of a call that
// hands it to the translation system.
struct TSourceLiteral {
    QString file;  // relative to the source tree
    int line = 0;
    QString text;  // \n, \r, \t, \\ and \" read; other escapes as written
    bool translated = false;
};

bool IsTranslatingCall(const QString& name) {
    static const QSet<QString> calls{QStringLiteral("tr"), QStringLiteral("translate"),
                                     QStringLiteral("QT_TRANSLATE_NOOP"),
                                     QStringLiteral("QT_TR_NOOP")};
    return calls.contains(name);
}

// The literals of one C++ source, comments and preprocessor lines left out. A
// literal counts as translated when the innermost call around it translates.
std::vector<TSourceLiteral> LiteralsOf(const QString& path, const QString& name) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString src = QString::fromUtf8(file.readAll());
    std::vector<TSourceLiteral> found;
    std::vector<bool> calls;  // one per open bracket: whether it translates
    QString word;
    bool afterLiteral = false;  // "a" "b" is one literal
    int line = 1;
    bool lineStart = true;
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        const QChar next = i + 1 < src.size() ? src[i + 1] : QChar();
        if (c == u'\n') {
            ++line;
            lineStart = true;
            continue;
        }
        if (c.isSpace())
            continue;
        const bool atLineStart = lineStart;
        lineStart = false;
        if (atLineStart && c == u'#') {  // a directive, to its end
            while (i < src.size() && src[i] != u'\n') ++i;
            --i;
            continue;
        }
        if (c == u'/' && next == u'/') {
            while (i < src.size() && src[i] != u'\n') ++i;
            --i;
            continue;
        }
        if (c == u'/' && next == u'*') {
            for (i += 2; i + 1 < src.size() && !(src[i] == u'*' && src[i + 1] == u'/'); ++i)
                line += src[i] == u'\n' ? 1 : 0;
            ++i;
            continue;
        }
        if (c == u'\'') {  // a character literal, '"' among them
            for (++i; i < src.size() && src[i] != u'\''; ++i) i += src[i] == u'\\' ? 1 : 0;
            continue;
        }
        if (c == u'"') {
            TSourceLiteral literal{name, line, {}, !calls.empty() && calls.back()};
            if (afterLiteral) {
                literal = found.back();
                found.pop_back();
            }
            const bool raw = word.endsWith(u'R');
            if (raw) {
                const qsizetype open = src.indexOf(u'(', i);
                const QString end =
                    QLatin1Char(')') + src.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype close = src.indexOf(end, open);
                literal.text = src.mid(open + 1, close - open - 1);
                line += int(literal.text.count(u'\n'));
                i = close + end.size() - 1;
            } else {
                for (++i; i < src.size() && src[i] != u'"'; ++i) {
                    if (src[i] != u'\\') {
                        literal.text += src[i];
                        continue;
                    }
                    switch (const QChar e = src[++i]; e.unicode()) {
                        case u'n':
                            literal.text += u'\n';
                            break;
                        case u'r':
                            literal.text += u'\r';
                            break;
                        case u't':
                            literal.text += u'\t';
                            break;
                        case u'\\':
                        case u'"':
                            literal.text += e;
                            break;
                        default:
                            literal.text += u'\\';
                            literal.text += e;
                    }
                }
            }
            found.push_back(literal);
            word.clear();
            afterLiteral = true;
            continue;
        }
        afterLiteral = false;
        if (c.isLetterOrNumber() || c == u'_') {
            word += c;
            continue;
        }
        if (c == u'(')
            calls.push_back(IsTranslatingCall(word));
        else if (c == u')' && !calls.empty())
            calls.pop_back();
        word.clear();
    }
    return found;
}

std::vector<TSourceLiteral> SourceLiterals() {
    const QDir root(QStringLiteral(KESTRUNE_SOURCE_ROOT));
    std::vector<TSourceLiteral> all;
    QStringList files;
    for (const QString& source : QString::fromUtf8(KESTRUNE_TEXT_SOURCES).split(u'|')) {
        if (QFileInfo(source).isFile()) {
            files << source;
            continue;
        }
        QDirIterator it(source, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    for (const QString& path : files)
        for (TSourceLiteral& l : LiteralsOf(path, root.relativeFilePath(path)))
            all.push_back(std::move(l));
    return all;
}

// What a reader sees of a literal outside the translation system: a format
// with words, brackets or punctuation around its placeholders, or a joint of
// punctuation between two texts. A lone name or number (COM%1, %1/%2, an
// indent before %1) reads the same in every language.
bool IsVisibleFormat(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    static const QRegularExpression neutral(QStringLiteral("^[A-Za-z0-9/\\\\._-]*$"));
    static const QRegularExpression joint(
        QStringLiteral("^[\\s,;:()\\x{2014}\\x{3001}\\x{3002}\\x{FF08}\\x{FF09}\\x{FF1A}]*"
                       "[,;:()\\x{2014}\\x{3001}\\x{3002}\\x{FF08}\\x{FF09}\\x{FF1A}]"
                       "[\\s,;:()\\x{2014}\\x{3001}\\x{3002}\\x{FF08}\\x{FF09}\\x{FF1A}]*$"));
    if (text.contains(placeholder))
        return !QString(text.trimmed()).remove(placeholder).contains(neutral);
    return text.contains(joint);
}

// Literals that look like visible formats but are not texts of a language.
struct TFormatExemption {
    const char* file;
    const char* text;
    const char* why;
};
const TFormatExemption kFormatExemptions[] = {
    {"platform/ui/Dialogs.cpp", "%1 (%2)", "a file dialog filter: Qt reads these brackets"},
    {"cli/CliHelp.cpp", ", ", "an option's two spellings, \"-o, --output\""},
    {"cli/TracingCommX.cpp", " (%1 of %2 bytes)", "the --hex trace, a byte log in ASCII"},
    {"cli/CliFileCommands.cpp", "%1A %2  B %3\n", "diff's columns: a setting, the files' letters"},
    {"cli/CliCommands.cpp",
     "kestrune-cli %1\nCopyright (c) 2026 the Kestrune developers\nLicense: MIT "
     "<https://opensource.org/licenses/MIT>\n",
     "the version and licence notice, in English as licences are"},
    {"platform/comm/PortResolver.cpp", ":", "a device number in sysfs, major:minor"},
    {"window/PortTips.cpp", "<span style=\"font-family:Tahoma\">%1</span>",
     "markup around a device name"},
    {"window/MainFormBindings.cpp", "handler table: a row of %1 names no control",
     "a wiring fault, found before the window shows"},
    {"window/MainFormBindings.cpp", "\"%1\" with %2", "a wiring fault"},
    {"window/MainFormBindings.h", ")", "a wiring fault"},
};

bool IsExempt(const TSourceLiteral& literal) {
    return std::any_of(std::begin(kFormatExemptions), std::end(kFormatExemptions),
                       [&](const TFormatExemption& e) {
                           return literal.file == QLatin1String(e.file) &&
                                  literal.text == QString::fromUtf8(e.text);
                       });
}

TEST(SourceFormats, TheReaderFindsTranslatedAndUntranslatedFormats) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sample.cpp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"cpp(#include "x.h"
                  // QStringLiteral("%1: %2") in a comment
                  /* "%1, %2" */ char c = '"';
                  auto a = CliText::tr("%1 (%2)").arg(QStringLiteral("%1 — %2"));
                  auto b = QCoreApplication::translate("Ctx", "%1：%2");
                  auto d = QStringLiteral("COM%1") + QStringLiteral(" (%1)") + ", ";
                  auto e = QString(
                      "%1"  // one literal in two
                      ": %2");
    )cpp");
    f.close();
    QStringList untranslated, translated;
    for (const TSourceLiteral& l : LiteralsOf(path, QStringLiteral("Sample.cpp")))
        if (IsVisibleFormat(l.text))
            (l.translated ? translated : untranslated) << l.text;
    EXPECT_EQ(translated, (QStringList{QStringLiteral("%1 (%2)"), QStringLiteral("%1：%2")}));
    EXPECT_EQ(untranslated, (QStringList{QStringLiteral("%1 — %2"), QStringLiteral(" (%1)"),
                                         QStringLiteral(", "), QStringLiteral("%1: %2")}));
}

// A line is put together only from texts of the translation files: a format or
// joint written into the code would give a Japanese line English punctuation.
TEST(SourceFormats, EveryVisibleFormatIsATranslatedText) {
    const std::vector<TSourceLiteral> literals = SourceLiterals();
    ASSERT_GT(literals.size(), 100u);
    QStringList offending;
    for (const TSourceLiteral& l : literals)
        if (!l.translated && IsVisibleFormat(l.text) && !IsExempt(l))
            offending << QStringLiteral("%1:%2: \"%3\"").arg(l.file).arg(l.line).arg(l.text);
    EXPECT_TRUE(offending.isEmpty()) << offending.join(u'\n').toStdString();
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
