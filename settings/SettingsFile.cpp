#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <vector>

#include "platform/core/PathBytes.h"
#include "settings/NumberText.h"

namespace {

const char kDefaultExtension[] = ".txt";
const char kLineEnd[] = "\r\n";

QString NotFound(const QString& path) {
    return QCoreApplication::translate("SettingsFile", "ファイルが見つかりません：%1").arg(path);
}
QString AccessDenied(const QString& path) {
    return QCoreApplication::translate("SettingsFile", "アクセスが拒否されました：%1").arg(path);
}
QString CannotOpen(const QString& path) {
    return QCoreApplication::translate("SettingsFile", "ファイルを開けません：%1").arg(path);
}
QString CannotRead(const QString& path) {
    return QCoreApplication::translate("SettingsFile", "ファイルを読み込めません：%1").arg(path);
}
QString CannotCreate(const QString& path) {
    return QCoreApplication::translate("SettingsFile", "ファイル %1 を作成できません").arg(path);
}
QString CannotWrite(const QString& path) {
    return QCoreApplication::translate("SettingsFile", "ファイル %1 に書き込めません").arg(path);
}
QString NameTooLong(const QString& path) {
    return QCoreApplication::translate("SettingsFile", "ファイル名が長すぎます: %1").arg(path);
}

// Blanks count towards the length: 4096 bytes are still parsed, 4097 are not, whatever they hold.
// A blank after the digits also makes the line unusable.
std::optional<int> LineNumber(std::string_view line) {
    if (line.size() > kMaxLineLength)
        return std::nullopt;
    // Digits, blanks and signs are ASCII; any other byte makes it no number.
    return ParseWholeNumber(QString::fromLatin1(line.data(), qsizetype(line.size())));
}

// The first `count` lines as numbers, nothing for an empty, missing or
// non-numeric line. CR LF, LF and CR all end a line. When the text was cut
// short, its last line may be part of a longer one and is no number.
std::vector<std::optional<int>> NumberLines(std::string_view text, bool cut, int count) {
    std::vector<std::optional<int>> lines;
    while (!text.empty() && int(lines.size()) < count) {
        const std::size_t eol = text.find_first_of("\r\n");
        // In a cut text, a trailing "12" may be the start of "1234", so it is dropped rather than
        // read as a wrong value.
        if (eol == std::string_view::npos) {
            // A last line without its line end counts as a line.
            lines.push_back(cut ? std::nullopt : LineNumber(text));
            break;
        }
        lines.push_back(LineNumber(text.substr(0, eol)));
        // CR LF must go as one line end: in "5\r\n6" three bytes are removed and "6" is left.
        // Taken apart, the pair would add an empty line and shift every later setting by one
        // place. The size test covers a CR that is the last byte.
        const bool crLf = text[eol] == '\r' && eol + 1 < text.size() && text[eol + 1] == '\n';
        text.remove_prefix(eol + (crLf ? 2 : 1));
    }
    // Only ever lengthens the list, as the loop stops at count; a short file gets empty entries
    // for its missing lines.
    lines.resize(std::size_t(count));
    return lines;
}

QString FileMessage(TFileResult result, const std::string& path) {
    const QString shown = DisplayPath(path);
    switch (result) {
        case TFileResult::NotFound:
            return NotFound(shown);
        case TFileResult::AccessDenied:
            return AccessDenied(shown);
        case TFileResult::ReadFailed:
            return CannotRead(shown);
        case TFileResult::CannotCreate:
            return CannotCreate(shown);
        case TFileResult::WriteFailed:
            return CannotWrite(shown);
        case TFileResult::NameTooLong:
            return NameTooLong(shown);
        case TFileResult::Ok:
        case TFileResult::CannotOpen:
            break;
    }
    return CannotOpen(shown);
}

TSettingsValues ValuesFromLines(const std::vector<std::optional<int>>& lines) {
    auto at = [&](int line, int fallback) {
        const std::size_t i = std::size_t(line - 1);
        return i < lines.size() ? lines[i].value_or(fallback) : fallback;
    };
    TSettingsValues v;
    for (const TSettingRow& row : kSettingRows)
        if (row.value)
            v.*row.value = at(row.line, kUnusableSettingLine);
    for (const TLimitLine& limit : {kLimitHigh, kLimitLow})
        v.*limit.value = at(limit.line, kUnusableSettingLine);
    v.PortNumber = at(kLastSettingsLineCount, kUnusablePortLine);
    return v;
}

// Without `mustOpen`, nothing when no file is there to be opened.
std::optional<TSettingsValues> ReadValues(const std::string& path, int count, bool mustOpen) {
    std::string text;
    // One byte past the budget tells whether the file goes on.
    TSystemError why;
    const TFileResult result = ReadFileStart(path, ReadBudget(count) + 1, text, &why);
    if (result == TFileResult::Ok)
        return ParseSettingsText(text, count);
    // A file that is there but may not be read is never taken for a first
    // start; nothing there, or no file (a folder, a pipe), is.
    if (result == TFileResult::ReadFailed || mustOpen ||
        (result != TFileResult::NotFound && IsRegularFile(path)))
        throw EInOutError(FileMessage(result, path), why);
    return std::nullopt;
}

// QByteArray::number does not follow the locale, so no group separators appear that
// ParseWholeNumber would reject on the way back.
QByteArray TextLines(std::initializer_list<int> values) {
    QByteArray text;
    for (int v : values) text += QByteArray::number(v) + kLineEnd;
    return text;
}

}  // namespace

TSettingsValues SettingsValuesOf(const TExServo& servo, int portNumber) {
    TSettingsValues v;
    for (const TSettingRow& row : kSettingRows)
        if (row.field)
            v.*row.value = servo.*row.field;
    for (const TLimitLine& limit : {kLimitHigh, kLimitLow}) v.*limit.value = servo.*limit.field;
    v.PortNumber = portNumber;
    return v;
}

void ApplySettingsValues(const TSettingsValues& v, ISettingsSetters& setters) {
    for (const TSettingRow& row : kSettingRows)
        if (row.value)
            (setters.*row.apply)(v.*row.value);
    setters.ApplyLimitPair(v.LimitHigh, v.LimitLow);
}

QByteArray SettingsFileText(const TSettingsValues& v) {
    QByteArray text;
    for (const TSettingRow& row : kSettingRows)
        if (row.value)
            text += TextLines({v.*row.value});
    return text + TextLines({v.LimitHigh, v.LimitLow});
}

// The first eight lines match an ordinary settings file, so ReadSettingsFile can read this text
// too and stops before the port line.
QByteArray LastSettingsFileText(const TSettingsValues& v) {
    return SettingsFileText(v) + TextLines({v.PortNumber});
}

TSettingsValues ParseSettingsText(std::string_view text, int lineCount) {
    const std::size_t budget = ReadBudget(lineCount);
    return ValuesFromLines(NumberLines(text.substr(0, budget), text.size() > budget, lineCount));
}

std::string NativePath(const QString& path) {
    return PathBytes(path);
}

QString DisplayPath(const std::string& path) {
    return PathText(path);
}

TSettingsValues ReadSettingsFile(const std::string& path) {
    // With mustOpen true, ReadValues either returns values or throws, so the optional is never
    // empty here.
    return *ReadValues(path, kSettingsLineCount, true);
}

TSettingsValues ReadSettingsFile(const QString& path) {
    return ReadSettingsFile(NativePath(path));
}

std::optional<TSettingsValues> ReadLastSettingsFile(const std::string& path) {
    return ReadValues(path, kLastSettingsLineCount, false);
}

std::optional<TSettingsValues> ReadLastSettingsFile(const QString& path) {
    return ReadLastSettingsFile(NativePath(path));
}

std::string WithDefaultExtension(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    // The dot must come after the last slash: "/a.b/servo" becomes "/a.b/servo.txt", while
    // "servo." already has its dot and stays as it is.
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? fileName : fileName + kDefaultExtension;
}

QString WithDefaultExtension(const QString& fileName) {
    return DisplayPath(WithDefaultExtension(NativePath(fileName)));
}

void WriteFileSafely(const std::string& path, const QByteArray& contents) {
    TSystemError why;
    const TFileResult result =
        ReplaceFileContents(path, std::string_view(contents.constData(), contents.size()), &why);
    if (result != TFileResult::Ok)
        throw EInOutError(FileMessage(result, path), why);
}

void WriteFileSafely(const QString& path, const QByteArray& contents) {
    WriteFileSafely(NativePath(path), contents);
}
