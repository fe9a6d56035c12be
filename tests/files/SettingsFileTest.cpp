#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <climits>

#include "files/FileFixtures.h"
#include "platform/core/PathBytes.h"
#include "platform/core/PathKind.h"
#include "settings/SettingsFile.h"
#ifndef _WIN32
#include "serial/Unprivileged.h"
#endif

namespace {

// Short so that the tables of expected values below stay readable as rows.
constexpr int U = kUnusableSettingLine;

// The system's error for a failed call: its number, and its own text for it
// (strerror on Linux; on Windows whatever FormatMessageW gave, but some text).
void ExpectSystemError(const TSystemError& error, long long code) {
    // Code 0 stands for a refusal without a failed system call, and then the text has to be empty
    // as well.
    EXPECT_EQ(error.code, code);
    if (code == 0) {
        EXPECT_TRUE(error.text.isEmpty()) << error.text.toStdString();
        return;
    }
#ifdef _WIN32
    EXPECT_FALSE(error.text.isEmpty());
    EXPECT_FALSE(error.text.startsWith(QStringLiteral("error "))) << error.text.toStdString();
#else
    EXPECT_EQ(error.text, QString::fromLocal8Bit(std::strerror(int(code))));
#endif
}

#ifdef _WIN32
// The two systems number the same situation differently: Windows tells a missing folder from a
// missing file and refuses to open a folder as access denied, while Linux gives ENOENT for both
// missing cases and EISDIR for the folder.
constexpr long long kNotFound = ERROR_FILE_NOT_FOUND;
constexpr long long kFolder = ERROR_ACCESS_DENIED;
constexpr long long kNoFolder = ERROR_PATH_NOT_FOUND;
constexpr long long kDiskFull = ERROR_DISK_FULL;
#else
constexpr long long kNotFound = ENOENT;
constexpr long long kFolder = EISDIR;
constexpr long long kNoFolder = ENOENT;
constexpr long long kDiskFull = ENOSPC;
#endif

// The numbers reach the fields by position, so two swapped arguments still compile. The default
// port is the value expected when no port line was read, which suits files of fewer than nine
// lines and the reader that stops at eight.
TSettingsValues Values(int stretch, int speed, int punch, int deadBand, int damping, int timer,
                       int high, int low, int port = kUnusablePortLine) {
    return {stretch, speed, punch, deadBand, damping, timer, high, low, port};
}

// The name becomes the last part of the test's name, so it has to be unique within the table and
// made of letters, digits or underscores.
struct ReadCase {
    const char* name;
    QByteArray text;
    TSettingsValues expected;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the type; otherwise
// a failure prints the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadLinesTest : public ::testing::TestWithParam<ReadCase> {
  protected:
    QTemporaryDir dir;
};

TEST_P(ReadLinesTest, ReadsNineLinesByTheRules) {
    const ReadCase& c = GetParam();
    const QString path = dir.filePath(QStringLiteral("Kestrune.ini"));
    WriteRaw(path, c.text);
    const std::optional<TSettingsValues> read = ReadLastSettingsFile(path);
    // Has to be fatal: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, c.expected);
}

// A line longer than any number is unusable, and the reader takes no more than
// nine lines of the longest usable length: a usable line that the bound cuts
// is no number either, and nothing after it is looked at.
QByteArray OverlongFirstLine() {
    // One digit too many. The eight lines after it must still land in their own fields, so the
    // rest of a long line has to be skipped and not taken as the next line.
    return QByteArray(kMaxLineLength + 1, '1') +
           "\r\n2\r\n3\r\n4\r\n5\r\n1\r\n7\r\n2000\r\n1000\r\n";
}
QByteArray CutByTheBound() {
    // The x's leave three bytes of the budget: one for the line end and two for "12" out of
    // "12345". With a budget of 100 there would be 97 x's, the line end as byte 98, and the cut
    // after byte 100. A reader that trusted the cut line would return 12 as the speed.
    const qsizetype before = qsizetype(ReadBudget(kLastSettingsLineCount)) - 3;
    return QByteArray(before, 'x') + "\n12345\n6\n";
}

// Blanks and a sign are accepted before a number, but nothing may follow it: "+7" gives 7, while
// "7x" and "2 " are unusable. CR LF has to count as one end, or each second value would be lost.
// The binary case passes its length of 16 because the literal holds zero bytes, at which a plain
// conversion would stop.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadLinesTest,
    ::testing::Values(
        ReadCase{"crlf", "3\r\n2\r\n7\r\n4\r\n2\r\n9\r\n1900\r\n1100\r\n5\r\n",
                 Values(3, 2, 7, 4, 2, 9, 1900, 1100, 5)},
        ReadCase{"lfOnly", "3\n2\n7\n4\n2\n9\n1900\n1100\n5\n",
                 Values(3, 2, 7, 4, 2, 9, 1900, 1100, 5)},
        ReadCase{"crOnly", "3\r2\r7\r4\r2\r9\r1900\r1100\r5\r",
                 Values(3, 2, 7, 4, 2, 9, 1900, 1100, 5)},
        ReadCase{"mixedEndsNoFinalEnd", "3\r\n2\n7\r4\r\n2\n9\r1900\r\n1100\n5",
                 Values(3, 2, 7, 4, 2, 9, 1900, 1100, 5)},
        ReadCase{"blanksBeforeAndSigns",
                 "  3\r\n\t2\r\n+7\r\n-4\r\n 0\r\n-0\r\n1900\r\n1100\r\n8\r\n",
                 Values(3, 2, 7, -4, 0, 0, 1900, 1100, 8)},
        ReadCase{"trailingBlankOrJunk", "2 \r\n2\t\r\n7x\r\n0x4\r\n2.0\r\n9\r\n1 900\r\n\r\n5 \r\n",
                 Values(U, U, U, U, U, 9, U, U, 1)},
        ReadCase{"emptyLines", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
                 Values(U, U, U, U, U, U, U, U)},
        ReadCase{"threeLines", "1\r\n2\r\n3\r\n", Values(1, 2, 3, U, U, U, U, U)},
        ReadCase{"emptyFile", "", Values(U, U, U, U, U, U, U, U)},
        ReadCase{"bounds32Bit", "2147483647\r\n-2147483648\r\n2147483648\r\n-2147483649\r\n",
                 Values(INT_MAX, INT_MIN, U, U, U, U, U, U)},
        ReadCase{"binary", QByteArray("\x00\x01\xff\r\n3\x00\r\n\x82\x52\r\n4\r\n", 16),
                 Values(U, U, U, 4, U, U, U, U)},
        ReadCase{"overlongFirstLine", OverlongFirstLine(), Values(U, 2, 3, 4, 5, 1, 7, 2000, 1000)},
        ReadCase{"cutByTheBound", CutByTheBound(), Values(U, U, U, U, U, U, U, U)},
        ReadCase{"tenthLineIgnored", "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n2000\r\n1000\r\n3\r\nxx\r\n",
                 Values(1, 1, 1, 1, 1, 1, 2000, 1000, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// The file holds a usable port 5 as its ninth line, so a reader that went on too far would show it
// in place of the unusable port.
TEST(ReadSettingsFile, ReadsEightLinesOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ServoData.txt"));
    WriteRaw(path, "1\r\n2\r\n3\r\n4\r\n1\r\n6\r\n1700\r\n1300\r\n5\r\n");
    EXPECT_EQ(ReadSettingsFile(path), Values(1, 2, 3, 4, 1, 6, 1700, 1300, kUnusablePortLine));
}

// A sparse file of 64 GiB without a line end reads as fast as a small one:
// only the start of it is read.
TEST(ReadSettingsFile, HugeSparseFileReadsOnlyItsStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.txt"));
    WriteRaw(path, "7");
    // The cast comes before the shift because 64 << 30 is 2 to the power of 36, too large for an
    // int. Growing the file fills it with zero bytes after the 7, so even the first line is no
    // number.
    ASSERT_TRUE(QFile::resize(path, qint64(64) << 30));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ReadSettingsFile(path), Values(U, U, U, U, U, U, U, U));
    EXPECT_EQ(*ReadLastSettingsFile(path), Values(U, U, U, U, U, U, U, U));
    // The time covers both readers, since either could run through the whole file.
    EXPECT_LT(timer.elapsed(), kNoHangMs);
}

struct OpenCase {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing and get the path as an
    // argument. It returns void because the fatal assertions of GoogleTest need that.
    void (*make)(const QString& path);
    const char* message;  // %1 is the path
    long long system;     // the system's error beside it
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailureTest : public ::testing::TestWithParam<OpenCase> {};

// One obstacle is put to both readers: the one for a chosen file has to throw with message and
// system error, the one for the last settings has to return an empty optional.
TEST_P(OpenFailureTest, RaisesForLoadAndIsSilentForLastSettings) {
    const OpenCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.txt"));
    c.make(path);
    try {
        ReadSettingsFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.message).arg(path));
        ExpectSystemError(e.SystemError(), c.system);
    }
    EXPECT_FALSE(ReadLastSettingsFile(path).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenFailureTest,
    ::testing::Values(
        OpenCase{"missing", [](const QString&) {}, "ファイルが見つかりません：%1", kNotFound},
        OpenCase {
            "directory", [](const QString& p) { QDir().mkdir(p); }, "アクセスが拒否されました：%1",
                kFolder
        }
#ifndef _WIN32
        // A pipe without a writer must neither block the open nor be read.
        ,
        OpenCase{
            "fifo",
            [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
            "ファイルを開けません：%1", 0}
#endif
        ),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFileText, DecimalLinesEachEndedByCrLf) {
    const TSettingsValues factory = Values(3, 3, 1, 2, 1, 10, 2200, 800, 1);
    // The port 1 in the record must not appear here; the last-settings text below adds it as a
    // ninth line.
    EXPECT_EQ(SettingsFileText(factory),
              QByteArray("3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n"));
    // A record left at 0 by an unusable line, and no port selected.
    EXPECT_EQ(LastSettingsFileText(Values(1, 2, 0, 3, 2, 0, 1900, 1100, 0)),
              QByteArray("1\r\n2\r\n0\r\n3\r\n2\r\n0\r\n1900\r\n1100\r\n0\r\n"));
}

// Only the part after the last slash counts, so "/d.v2/abc" still gets its extension. A final dot
// or a leading dot already counts as one, and such names stay as they are.
TEST(WithDefaultExtension, AppendsTxtOnlyWithoutExtension) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/d/abc", "/d/abc.txt"},       {"/d/abc.dat", "/d/abc.dat"}, {"/d/abc.", "/d/abc."},
        {"/d.v2/abc", "/d.v2/abc.txt"}, {"abc", "abc.txt"},           {"/d/.hidden", "/d/.hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithDefaultExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written))
            << c.chosen;
}

class WriteFileSafelyTest : public ::testing::Test {
  protected:
    // Runs after a failed test too, so a limit left in force cannot break the writes of later
    // tests.
    void TearDown() override { SetFileWriteLimit(-1); }
    QTemporaryDir dir;
    // Built from the folder above, so it has to be declared after it.
    QString path = dir.filePath(QStringLiteral("ServoData.txt"));
};

TEST_F(WriteFileSafelyTest, CreatesAndReplacesWholeFile) {
    // Longer than the second text on purpose: bytes left over from the first write would show in
    // the comparison.
    WriteFileSafely(path, "first contents that are longer\r\n");
    EXPECT_EQ(ReadRaw(path), QByteArray("first contents that are longer\r\n"));
    WriteFileSafely(path, "2\r\n");
    EXPECT_EQ(ReadRaw(path), QByteArray("2\r\n"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("ServoData.txt")});
}

// A write that fails part-way leaves the old file and no temporary file.
TEST_F(WriteFileSafelyTest, FailurePartWayKeepsOldFile) {
    const QByteArray old = "3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n";
    WriteRaw(path, old);
    // The new text is 30 bytes long, so each of these limits stops it early: at the very start,
    // inside the first line and inside the third.
    for (qint64 limit : {0, 1, 7}) {
        SetFileWriteLimit(limit);
        try {
            WriteFileSafely(path, "1\r\n1\r\n5\r\n1\r\n1\r\n5\r\n1700\r\n1300\r\n");
            ADD_FAILURE() << "no exception at limit " << limit;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("ファイル %1 に書き込めません").arg(path));
            // The write limit shows itself as a full disk.
            ExpectSystemError(e.SystemError(), kDiskFull);
        }
        EXPECT_EQ(ReadRaw(path), old) << "limit " << limit;
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("ServoData.txt")});
    }
}

TEST_F(WriteFileSafelyTest, CannotCreate) {
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/a.txt"));
    const QString isDirectory = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkdir(isDirectory));
    // Makes the folder non-empty, so that its loss or replacement would be noticed at the end.
    WriteRaw(isDirectory + QStringLiteral("/inside"), "kept");
    // A folder in the way is the layer's own finding: no system call failed.
    for (const auto& [target, system] :
         {std::pair{inMissingFolder, kNoFolder}, {isDirectory, 0LL}}) {
        try {
            WriteFileSafely(target, "1\r\n");
            ADD_FAILURE() << "no exception for " << target.toStdString();
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("ファイル %1 を作成できません").arg(target));
            ExpectSystemError(e.SystemError(), system);
        }
    }
    EXPECT_EQ(ReadRaw(isDirectory + QStringLiteral("/inside")), QByteArray("kept"));
    // Also shows that the failed save did not create the missing parent folders.
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("taken")});
}

// Every name the folder takes can be written and replaced, however long: the
// temporary file beside it has a short name of its own.
TEST_F(WriteFileSafelyTest, EveryNameTheFolderTakes) {
    for (int length : {241, 248, 255}) {
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".txt");
        const QString target = dir.filePath(name);
        WriteFileSafely(target, "1\r\n");
        WriteFileSafely(target, "2\r\n");
        EXPECT_EQ(ReadRaw(target), QByteArray("2\r\n")) << length;
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{name});
        QFile::remove(target);
    }
}

#ifndef _WIN32
// A name longer than the system takes, in one part or in all, says so.
TEST_F(WriteFileSafelyTest, ANameTooLongSaysSo) {
    QString deep = dir.path() + QLatin1Char('/');
    while (deep.size() <= PATH_MAX) deep += QStringLiteral("d/");
    for (const QString& target : {dir.filePath(QString(256, QLatin1Char('n'))), deep + "x.txt"}) {
        const QString says = QString::fromUtf8("ファイル名が長すぎます: %1").arg(target);
        try {
            WriteFileSafely(target, "1\r\n");
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), says);
            ExpectSystemError(e.SystemError(), ENAMETOOLONG);
        }
        try {
            ReadSettingsFile(target);
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), says);
        }
    }
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

// Root replacing a user's file leaves it theirs, as a write in place would.
TEST_F(WriteFileSafelyTest, TheReplacementKeepsTheOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    WriteRaw(path, "1\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    WriteFileSafely(path, "2\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
#endif

// A read that fails once the file is open, and a file this user may not read.
#ifdef _WIN32
// A name the system takes for one of its devices in any folder is no file:
// refused before anything is opened or made beside it.
TEST_F(WriteFileSafelyTest, ADeviceNameInAFolderIsNoFile) {
    for (const QString& name :
         {QStringLiteral("NUL"), QStringLiteral("COM7"), QStringLiteral("con")}) {
        const QString device = dir.filePath(name);
        EXPECT_EQ(KindOfPath(PathBytes(device)), TPathKind::Terminal) << name.toStdString();
        EXPECT_FALSE(IsRegularFile(PathBytes(device))) << name.toStdString();
        try {
            WriteFileSafely(device, "1\r\n");
            ADD_FAILURE() << "no exception for " << name.toStdString();
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("ファイル %1 を作成できません").arg(device));
        }
    }
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{});
}

// A path longer than MAX_PATH (Japanese folders deep in a tree): written,
// replaced and read back whole, with no neighbour left.
TEST(ReadSettingsFile, PathLongerThanMaxPath) {
    QTemporaryDir dir;
    QString folder = dir.path();
    while (folder.size() < MAX_PATH + 20) folder += QStringLiteral("/サーボの設定 データ");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/右ひざ.txt");
    WriteFileSafely(path, "1\r\n");
    WriteFileSafely(path, "3\r\n2\r\n7\r\n4\r\n2\r\n9\r\n1900\r\n1100\r\n");
    EXPECT_EQ(ReadRaw(path), QByteArray("3\r\n2\r\n7\r\n4\r\n2\r\n9\r\n1900\r\n1100\r\n"));
    const TSettingsValues read = ReadSettingsFile(path);
    EXPECT_EQ(read, Values(3, 2, 7, 4, 2, 9, 1900, 1100));
    EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("右ひざ.txt")});
}
#endif

TEST(ReadSettingsFile, FailuresCarryTheSystemsError) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ServoData.txt"));
    WriteRaw(path, "3\r\n");
    SetFileReadFault(EIO);
    try {
        ReadSettingsFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
#ifdef _WIN32
        ExpectSystemError(e.SystemError(), ERROR_READ_FAULT);
#else
        ExpectSystemError(e.SystemError(), EIO);
#endif
    }
    SetFileReadFault(0);
#ifndef _WIN32
    // Root reads any file: the check runs as nobody, who may enter the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        try {
            ReadSettingsFile(path);
        } catch (const EInOutError& e) {
            return e.SystemError().code == EACCES &&
                   e.SystemError().text == QString::fromLocal8Bit(std::strerror(EACCES));
        }
        return false;
    }));
    // A last-settings file that is there but may not be read is no first start.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        try {
            ReadLastSettingsFile(path);
        } catch (const EInOutError& e) {
            return e.Message() == QString::fromUtf8("アクセスが拒否されました：%1").arg(path) &&
                   e.SystemError().code == EACCES;
        }
        return false;
    }));
#endif
}

}  // namespace
