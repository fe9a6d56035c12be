#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "settings/NumberText.h"

namespace {

const char kDefaultExtension[] = ".txt";
const char kLineEnd[] = "\r\n";

// Lines are read in chunks; a line longer than any number could be is kept
// only up to a bound, so one huge line costs a scan but no memory.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr qsizetype kMaxLineLength = 4096;

QString NotFound(const QString& path) {
    return QString::fromUtf8("ファイルが見つかりません: %1").arg(path);
}
QString AccessDenied(const QString& path) {
    return QString::fromUtf8("アクセスが拒否されました: %1").arg(path);
}
QString CannotOpen(const QString& path) {
    return QString::fromUtf8("ファイルを開けません: %1").arg(path);
}
QString CannotRead(const QString& path) {
    return QString::fromUtf8("ファイルを読み込めません: %1").arg(path);
}
QString CannotCreate(const QString& path) {
    return QString::fromUtf8("ファイル %1 を作成できません").arg(path);
}
QString CannotWrite(const QString& path) {
    return QString::fromUtf8("ファイル %1 に書き込めません").arg(path);
}

QString OpenErrorMessage(int error, const QString& path) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return NotFound(path);
        case EACCES:
        case EPERM:
        case EISDIR:
            return AccessDenied(path);
        default:
            return CannotOpen(path);
    }
}

qint64& WriteLimit() {
    static qint64 limit = -1;
    return limit;
}

// Closes the descriptor when the read ends, however it ends.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int d) : fd(d) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens a regular file for reading; the errno of the failure otherwise. A
// directory, a pipe or a device is no settings file: a pipe could block the
// open and a device could stream without end.
int OpenForReading(const QString& path, int& error) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<int> LineNumber(const QByteArray& line, bool tooLong) {
    if (tooLong)
        return std::nullopt;
    // Digits, blanks and signs are ASCII; any other byte makes it no number.
    return ParseWholeNumber(QString::fromLatin1(line));
}

// The first `count` lines as numbers, nothing for an empty, missing or
// non-numeric line. CR LF, LF and CR all end a line. Reading stops after the
// last line wanted.
std::vector<std::optional<int>> ReadNumberLines(int fd, const QString& path, int count) {
    std::vector<std::optional<int>> lines;
    QByteArray line;
    bool tooLong = false;
    bool afterCr = false;
    auto endLine = [&] {
        lines.push_back(LineNumber(line, tooLong));
        line.clear();
        tooLong = false;
    };
    auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    std::vector<char> buffer(kReadChunk);
    bool atEnd = false;
    while (!atEnd && int(lines.size()) < count) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(CannotRead(path));
        }
        atEnd = n == 0;
        const char* p = buffer.data();
        const char* const end = p + n;
        while (p < end && int(lines.size()) < count) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char* eol = std::find_if(p, end, isLineEnd);
            const qsizetype room = kMaxLineLength - line.size();
            if (eol - p > room)
                tooLong = true;
            line.append(p, std::min<qsizetype>(eol - p, room));
            if (eol == end)
                break;
            afterCr = *eol == '\r';
            endLine();
            p = eol + 1;
        }
    }
    // A last line without its line end counts as a line.
    if (int(lines.size()) < count && (!line.isEmpty() || tooLong))
        endLine();
    lines.resize(std::size_t(count));
    return lines;
}

TSettingsValues ValuesFromLines(const std::vector<std::optional<int>>& lines) {
    auto at = [&](std::size_t i, int fallback) {
        return i < lines.size() ? lines[i].value_or(fallback) : fallback;
    };
    TSettingsValues v;
    v.Stretch = at(0, kUnusableSettingLine);
    v.Speed = at(1, kUnusableSettingLine);
    v.Punch = at(2, kUnusableSettingLine);
    v.DeadBand = at(3, kUnusableSettingLine);
    v.Damping = at(4, kUnusableSettingLine);
    v.ProtectionTimer = at(5, kUnusableSettingLine);
    v.LimitHigh = at(6, kUnusableSettingLine);
    v.LimitLow = at(7, kUnusableSettingLine);
    v.PortNumber = at(8, kUnusablePortLine);
    return v;
}

// Nothing when the file cannot be opened and `mustOpen` is false.
std::optional<TSettingsValues> ReadValues(const QString& path, int count, bool mustOpen) {
    int error = 0;
    const FileDescriptor file(OpenForReading(path, error));
    if (file.fd < 0) {
        if (mustOpen)
            throw EInOutError(OpenErrorMessage(error, path));
        return std::nullopt;
    }
    return ValuesFromLines(ReadNumberLines(file.fd, path, count));
}

QByteArray NumberLines(std::initializer_list<int> values) {
    QByteArray text;
    for (int v : values) text += QByteArray::number(v) + kLineEnd;
    return text;
}

}  // namespace

TSettingsValues SettingsValuesOf(const TExServo& servo, int portNumber) {
    TSettingsValues v;
    v.Stretch = servo.Stretch;
    v.Speed = servo.Speed;
    v.Punch = servo.Punch;
    v.DeadBand = servo.DeadBand;
    v.Damping = servo.Damping;
    v.ProtectionTimer = servo.ProtectionTimer;
    v.LimitHigh = servo.LimitHigh;
    v.LimitLow = servo.LimitLow;
    v.PortNumber = portNumber;
    return v;
}

void ApplySettingsValues(const TSettingsValues& v, ISettingsSetters& setters) {
    setters.ApplyStretch(v.Stretch);
    setters.ApplySpeed(v.Speed);
    setters.ApplyPunch(v.Punch);
    setters.ApplyDeadBand(v.DeadBand);
    setters.ApplyDamping(v.Damping);
    setters.ApplyProtectionTimer(v.ProtectionTimer);
    setters.ApplyLimitPair(v.LimitHigh, v.LimitLow);
}

QByteArray SettingsFileText(const TSettingsValues& v) {
    return NumberLines({v.Stretch, v.Speed, v.Punch, v.DeadBand, v.Damping, v.ProtectionTimer,
                        v.LimitHigh, v.LimitLow});
}

QByteArray LastSettingsFileText(const TSettingsValues& v) {
    return SettingsFileText(v) + NumberLines({v.PortNumber});
}

TSettingsValues ReadSettingsFile(const QString& path) {
    return *ReadValues(path, kSettingsLineCount, true);
}

std::optional<TSettingsValues> ReadLastSettingsFile(const QString& path) {
    return ReadValues(path, kLastSettingsLineCount, false);
}

QString WithDefaultExtension(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? fileName : fileName + QLatin1String(kDefaultExtension);
}

void WriteFileSafely(const QString& path, const QByteArray& contents) {
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target on commit; without a commit it removes the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(CannotCreate(path));
    const qint64 limit = WriteLimit();
    const bool full = limit >= 0 && limit < contents.size();
    const QByteArray part = full ? contents.left(limit) : contents;
    if (file.write(part) != part.size() || !file.flush() || full) {
        file.cancelWriting();
        throw EInOutError(CannotWrite(path));
    }
    if (!file.commit()) {
        throw EInOutError(file.error() == QFileDevice::WriteError ? CannotWrite(path)
                                                                  : CannotCreate(path));
    }
}

void SetFileWriteLimit(qint64 bytes) {
    WriteLimit() = bytes;
}
