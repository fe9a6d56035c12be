// Text laid out by the columns it takes on a terminal: display width, padding
// and the wrapping of help, in English and in Japanese.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "cli/TerminalText.h"
#include "support/QtPrinters.h"

namespace {

TEST(DisplayWidth, WideCharactersTakeTwoColumnsAndMarksNone) {
    const struct {
        const char* text;
        int columns;
    } cases[] = {
        {"", 0},
        {"COM1", 4},
        {"空き", 4},
        {"デバイスなし", 12},
        {"（上限 2200、下限 800）", 23},
        {"ＡＢ", 4},              // full-width letters
        {"ｶﾅ", 2},                // half-width katakana stay narrow
        {"e\xcc\x81", 1},         // e and a combining acute accent
        {"old → new", 9},         // the arrow is narrow
        {"\xf0\xa0\x80\x8b", 2},  // a CJK ideograph beyond the BMP
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayWidth(QString::fromUtf8(c.text)), c.columns) << c.text;
}

TEST(DisplayWidth, PaddingFillsColumnsNotCharacters) {
    EXPECT_EQ(PaddedToWidth(QStringLiteral("空き"), 15), QStringLiteral("空き") + QString(11, ' '));
    EXPECT_EQ(PaddedToWidth(QStringLiteral("free"), 15), QStringLiteral("free") + QString(11, ' '));
    EXPECT_EQ(PaddedToWidth(QStringLiteral("デバイスなし"), 15),
              QStringLiteral("デバイスなし") + QString(3, ' '));
    // Wider than the column: unchanged, never cut.
    EXPECT_EQ(PaddedToWidth(QStringLiteral("権限なし権限なし"), 15),
              QStringLiteral("権限なし権限なし"));
}

const QString kJapanese = QStringLiteral(
    "サーボから設定を読込み（--adapter では、アダプターが設定を送ってくるのを待ち）、結果とと"
    "もに表示します。-o FILE（--output FILE）を指定すると、先にウィンドウの「Load」で読める設"
    "定ファイルとして書き込みます。");
const QString kEnglish = QStringLiteral(
    "Reads the settings from the servo (with --adapter: waits for the adapter to send them) "
    "and prints them with the result; DeadBandWidth and ProtectionTimer stay whole.");

QString WithoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QStringList AsciiWordsOf(const QString& text) {
    QStringList words;
    for (const auto& m : QRegularExpression(QStringLiteral("[!-~]+")).globalMatch(text))
        words << m.captured();
    return words;
}

// Every width from a narrow terminal to a wide one: no line is wider than the
// width unless it is one word, no line starts with closing punctuation, and
// nothing is lost or split: the words come back as they were given.
TEST(WrappedToWidth, KeepsToTheWidthBreaksWhereJapaneseMayAndLosesNothing) {
    const QString closing =
        QStringLiteral("、。，．）」』】ー～ぁぃぅぇぉっゃゅょァィゥェォッャュョ)],.:;");
    for (int width = 8; width <= 100; ++width) {
        SCOPED_TRACE(width);
        for (const QString& text : {kJapanese, kEnglish, QStringLiteral("  ") + kJapanese}) {
            const QStringList lines = WrappedToWidth(text, width).split(QLatin1Char('\n'));
            const QStringList words = AsciiWordsOf(text);
            for (const QString& line : lines) {
                const QString content = line.trimmed();
                ASSERT_FALSE(content.isEmpty()) << "an empty line";
                // Wider only where the line is one piece that may not break.
                if (DisplayWidth(line) > width) {
                    EXPECT_EQ(WrappedToWidth(content, 1), content)
                        << "too wide: " << line.toStdString();
                }
                EXPECT_FALSE(closing.contains(content.front())) << line.toStdString();
                for (const QString& word : AsciiWordsOf(line))
                    EXPECT_TRUE(words.contains(word)) << "split: " << word.toStdString();
            }
            EXPECT_EQ(WithoutBlanks(lines.join(QString())), WithoutBlanks(text));
        }
    }
}

TEST(WrappedToWidth, ContinuationsStartInTheLastColumnOrUnderTheFirstCharacter) {
    const QString row = QStringLiteral(
        "DeadBandWidth    1 to 5   2        the neutral band: how far the pulse may change");
    EXPECT_EQ(WrappedToWidth(row, 60),
              QStringLiteral("DeadBandWidth    1 to 5   2        the neutral band: how far\n"
                             "                                   the pulse may change"));
    // Too little room after that column: under the first character instead.
    EXPECT_EQ(WrappedToWidth(row, 40), QStringLiteral("DeadBandWidth    1 to 5   2        the\n"
                                                      "neutral band: how far the pulse may\n"
                                                      "change"));
    // A tab marks the column and takes none itself.
    EXPECT_EQ(WrappedToWidth(
                  QStringLiteral("  --json\t結果やエラーごとにオブジェクトを 1 つ出力します"), 40),
              QStringLiteral("  --json結果やエラーごとにオブジェクトを\n        1 つ出力します"));
    // Blank lines and lines that fit stay as they are.
    EXPECT_EQ(WrappedToWidth(QStringLiteral("Example:\n\n  kestrune-cli ports\n"), 79),
              QStringLiteral("Example:\n\n  kestrune-cli ports\n"));
}

}  // namespace
