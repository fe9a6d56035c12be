/*
 * Measures, pads and wraps text by terminal columns instead of characters. WrappedToWidth gives
 * each source line to WrappedLine, which picks the column for continuations, has Pieces cut the
 * line into unbreakable pieces and fills output lines with them. DisplayWidth, the sum of
 * CharWidth, is the measure for both padding and wrapping, so the two agree. HelpWidth supplies a
 * width from the environment or the terminal.
 */
#include "cli/TerminalText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <algorithm>
#include <iterator>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

struct TRange {
    char32_t first;
    char32_t last;
};

// East Asian Wide and Fullwidth blocks that text of this program can meet:
// CJK, kana, Hangul, the full-width forms and the common emoji.
constexpr TRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F5},   {0x26FA, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

int CharWidth(char32_t c) {
    // The soft hyphen has the category Other_Format, which counts as 0 below, so it is handled
    // first.
    if (c == 0x00AD)
        return 1;
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            return 0;
        default:
            break;
    }
    // Finds the first range ending at or after c, which works only while kWide stays sorted and
    // free of overlaps. U+3042 lands in 0x3041 to 0x33FF and takes 2; U+303F lands on the same
    // range but lies before its start and takes 1.
    const auto* range = std::lower_bound(std::begin(kWide), std::end(kWide), c,
                                         [](const TRange& r, char32_t v) { return r.last < v; });
    return range != std::end(kWide) && range->first <= c ? 2 : 1;
}

// Japanese line-breaking rules: what may not begin a line, and what may not end one.
const QString& NoLineStart() {
    static const QString chars = QStringLiteral(
        "、。，．・：；？！゛゜ヽヾゝゞ々ー～…‥）］｝」』】〕〉》〙〗’”｣"
        "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        ")]},.:;!?%");
    return chars;
}

const QString& NoLineEnd() {
    static const QString chars = QStringLiteral("（［｛「『【〔〈《〘〖‘“｢～([{");
    return chars;
}

bool Contains(const QString& set, char32_t c) {
    // The sets hold no character above 0xFFFF. Without the check U+20029 would be cut to U+0029
    // and match the closing bracket.
    return c <= 0xFFFF && set.contains(QChar(char16_t(c)));
}

// Between two characters with no blank: only where one of them is wide
// (Japanese) and neither punctuation rule forbids it.
bool MayBreakBetween(char32_t before, char32_t after) {
    if (CharWidth(before) < 2 && CharWidth(after) < 2)
        return false;
    return !Contains(NoLineStart(), after) && !Contains(NoLineEnd(), before);
}

// A piece of a line that is never broken, with the blanks before it.
struct TPiece {
    QString blanks;
    QString text;
};

// Blanks go with the piece after them, so a line break can drop them; blanks at the end of the
// line are lost. "ab  cd" gives "ab" without blanks and "cd" with two.
std::vector<TPiece> Pieces(QStringView line) {
    std::vector<TPiece> pieces;
    const QList<uint> chars = line.toUcs4();
    TPiece piece;
    char32_t last = 0;
    for (uint u : chars) {
        const auto c = char32_t(u);
        if (c == U' ') {
            if (!piece.text.isEmpty()) {
                pieces.push_back(piece);
                piece = {};
            }
            piece.blanks += QLatin1Char(' ');
            // With last at 0 the next character cannot count as a break, which would push a piece
            // of blanks without text.
            last = 0;
            continue;
        }
        if (last && MayBreakBetween(last, c)) {
            pieces.push_back(piece);
            piece = {};
        }
        piece.text += QString::fromUcs4(&c, 1);
        last = c;
    }
    if (!piece.text.isEmpty())
        pieces.push_back(piece);
    return pieces;
}

QString WrappedLine(QString line, int width) {
    const qsizetype indentEnd = std::max<qsizetype>(
        0, std::find_if(line.begin(), line.end(), [](QChar c) { return c != QLatin1Char(' '); }) -
               line.begin());
    const QString indent = line.left(indentEnd);
    int hang = int(indentEnd);
    // The indent is blanks alone, so the tab stands at or after indentEnd and removing it leaves
    // that index valid.
    if (const qsizetype tab = line.indexOf(QLatin1Char('\t')); tab >= 0) {
        hang = DisplayWidth(line.left(tab));
        line.remove(tab, 1);
    } else {
        // A table's last column: after the last run of two or more blanks.
        static const QRegularExpression column(QStringLiteral("\\S {2,}(?=\\S)"));
        qsizetype end = -1;
        // The last match wins, and its end is where the next word starts: index 6 in "  -v  text".
        // The \S in front keeps the indent itself from matching.
        for (const QRegularExpressionMatch& m : column.globalMatch(line)) end = m.capturedEnd();
        if (end > 0)
            hang = DisplayWidth(line.left(end));
    }
    // At width 79 a hang of 60 leaves 19 columns, fewer than 24, so continuations fall back to the
    // indent.
    if (width - hang < kNarrowestRoom)
        hang = int(indentEnd);
    const std::vector<TPiece> pieces = Pieces(QStringView(line).mid(indentEnd));
    if (pieces.empty())
        return QString();
    QString result = indent;
    int used = DisplayWidth(indent);
    bool empty = true;
    for (const TPiece& piece : pieces) {
        const int pieceWidth = DisplayWidth(piece.text);
        // The first piece is placed even when too wide, since a break before it would leave a line
        // of indent alone. At width 10, "aaaa bbbb cccc" fills 9 columns with two words; the third
        // would reach 14 and starts a new line without its blank.
        if (!empty && used + int(piece.blanks.size()) + pieceWidth > width) {
            result += QLatin1Char('\n') + QString(hang, QLatin1Char(' ')) + piece.text;
            used = hang + pieceWidth;
            continue;
        }
        result += (empty ? QString() : piece.blanks) + piece.text;
        used += (empty ? 0 : int(piece.blanks.size())) + pieceWidth;
        empty = false;
    }
    return result;
}

}  // namespace

int DisplayWidth(const QString& text) {
    int width = 0;
    for (uint c : text.toUcs4()) width += CharWidth(char32_t(c));
    return width;
}

QString PaddedToWidth(const QString& text, int columns) {
    // Two wide characters padded to 6 columns get two blanks, not four.
    return text + QString(std::max(0, columns - DisplayWidth(text)), QLatin1Char(' '));
}

QString WrappedToWidth(const QString& text, int width) {
    // HelpWidth returns 0 when COLUMNS is 1.
    width = std::max(width, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = WrappedLine(line, width);
    return lines.join(QLatin1Char('\n'));
}

int HelpWidth() {
    // COLUMNS, when given, as other tools take it (a manual page is made at a
    // width of its own).
    bool given = false;
    int columns = qEnvironmentVariableIntValue("COLUMNS", &given);
    if (given && columns > 0)
        return columns - 1;
    columns = 0;
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    // The window's edges are inclusive, hence the added 1: 0 to 119 is 120 columns.
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        columns = info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
        columns = size.ws_col;
#endif
    return (columns > 0 ? columns : 80) - 1;
}
