// "Load", "Save" and the last-settings file through the real window: the
// dialogs answered by a hook, the default error box replaced by a list.
#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#else
#include <winerror.h>
#endif

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/RadioButton2.h"
#include "files/FileFixtures.h"
#include "platform/core/Termination.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/BoxAnswerer.h"
#include "window/MainForm.h"

namespace {

const QByteArray kFactoryIni = "3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n";
// The state every Load and Save test starts from: no factory value, port COM3.
const QByteArray kStartIni = "2\r\n2\r\n7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n3\r\n";

TSettingsValues Values(int stretch, int speed, int punch, int deadBand, int damping, int timer,
                       int high, int low, int port) {
    return {stretch, speed, punch, deadBand, damping, timer, high, low, port};
}
const TSettingsValues kStart = Values(2, 2, 7, 4, 2, 6, 1900, 1100, 3);

// The record and the selected port as the last-settings file would hold them.
TSettingsValues Shown(TForm1& f) {
    return SettingsValuesOf(f.Servo(), f.CommPortNumber->ItemIndex() + 1);
}

void ExpectControlsShowRecord(TForm1& f) {
    const TExServo& s = f.Servo();
    EXPECT_TRUE(f.stretchButtons.at(std::size_t(s.Stretch - 1))->isChecked());
    EXPECT_TRUE(f.deadBandButtons.at(std::size_t(s.DeadBand - 1))->isChecked());
    EXPECT_EQ(f.PunchEdit->text(), QString::number(s.Punch));
    EXPECT_EQ(f.FailSafeEdit->text(), QString::number(s.ProtectionTimer));
    EXPECT_EQ(f.LimitEdit->text(), QString::number(LimitIndex(s)));
}

class WindowFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path() + QLatin1Char('/'));
        SetErrorBoxHook([this](const QString& message) { errors << message; });
        TFileDialog::SetHook([this](const TFileDialog& d) -> std::optional<QString> {
            proposed << d.FileName;
            if (answers.empty()) {
                ADD_FAILURE() << "a dialog nobody expected";
                return std::nullopt;
            }
            const Answer a = answers.front();
            answers.pop_front();
            if (a.kind == Answer::Cancel)
                return std::nullopt;
            return a.kind == Answer::Proposed ? d.FileName : a.name;
        });
    }

    void TearDown() override {
        EXPECT_TRUE(answers.empty()) << "dialogs answered but never shown";
        TFileDialog::SetHook(nullptr);
        SetErrorBoxHook(nullptr);
        SetProgramFolder(QString());
        SetFileWriteLimit(-1);
        SetFileReadFault(0);
    }

    struct Answer {
        enum Kind { Name, Proposed, Cancel } kind;
        QString name;
    };
    void Choose(const QString& name) { answers.push_back({Answer::Name, name}); }
    void AcceptProposed() { answers.push_back({Answer::Proposed, {}}); }
    void Cancel() { answers.push_back({Answer::Cancel, {}}); }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString IniPath() const { return Path(kLastSettingsFileName); }

    QTemporaryDir dir;
    QStringList errors;
    QStringList proposed;
    std::deque<Answer> answers;
};

TEST_F(WindowFiles, FirstStartShowsFactoryValuesAndWritesThemAtExit) {
    {
        TForm1 f;
        EXPECT_EQ(Shown(f), Values(3, 3, 1, 2, 1, 10, 2200, 800, 1));
        EXPECT_EQ(f.CommPortNumber->currentText(), QStringLiteral("COM1"));
        ExpectControlsShowRecord(f);
        f.FormDestroy(&f);
        EXPECT_TRUE(f.LastSettingsWritten());
    }
    EXPECT_EQ(ReadRaw(IniPath()), kFactoryIni);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QString::fromLatin1(kLastSettingsFileName)});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

struct StartCase {
    const char* name;
    QByteArray ini;
    TSettingsValues shown;  // port 0: no selection
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class LastSettingsAtStart : public WindowFiles, public ::testing::WithParamInterface<StartCase> {};

// What the window starts with, and that exit writes back exactly that.
TEST_P(LastSettingsAtStart, AppliesLinesAndPortAndWritesThemBack) {
    const StartCase& c = GetParam();
    WriteRaw(IniPath(), c.ini);
    {
        TForm1 f;
        EXPECT_EQ(Shown(f), c.shown);
        EXPECT_EQ(f.PunchEdit->text(), QString::number(c.shown.Punch));
    }
    EXPECT_EQ(ReadRaw(IniPath()), LastSettingsFileText(c.shown));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

const QByteArray kEightLines = "2\r\n2\r\n7\r\n4\r\n2\r\n6\r\n1900\r\n1100\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, LastSettingsAtStart,
    ::testing::Values(
        StartCase{"port5", kEightLines + "5\r\n", Values(2, 2, 7, 4, 2, 6, 1900, 1100, 5)},
        StartCase{"port8", kEightLines + "8", Values(2, 2, 7, 4, 2, 6, 1900, 1100, 8)},
        StartCase{"portEmpty", kEightLines + "\r\n", Values(2, 2, 7, 4, 2, 6, 1900, 1100, 1)},
        StartCase{"portNotNumber", kEightLines + "COM5\r\n",
                  Values(2, 2, 7, 4, 2, 6, 1900, 1100, 1)},
        StartCase{"portMissing", kEightLines, Values(2, 2, 7, 4, 2, 6, 1900, 1100, 1)},
        StartCase{"port0NoSelection", kEightLines + "0\r\n",
                  Values(2, 2, 7, 4, 2, 6, 1900, 1100, 0)},
        StartCase{"port9NoSelection", kEightLines + "9\r\n",
                  Values(2, 2, 7, 4, 2, 6, 1900, 1100, 0)},
        StartCase{"portIntMinNoSelection", kEightLines + "-2147483648\r\n",
                  Values(2, 2, 7, 4, 2, 6, 1900, 1100, 0)},
        StartCase{"portIntMaxNoSelection", kEightLines + "2147483647\r\n",
                  Values(2, 2, 7, 4, 2, 6, 1900, 1100, 0)},
        // Punch and ProtectionTimer keep the new record's 0.
        StartCase{"unusableLines", "x\r\n\r\n7 \r\n9\r\n-1\r\nabc\r\n\r\n\r\n2\r\n",
                  Values(1, 1, 0, 1, 1, 0, 2000, 1000, 2)},
        StartCase{"emptyFile", "", Values(1, 1, 0, 1, 1, 0, 2000, 1000, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
    const char* name;
    QByteArray file;
    TSettingsValues loaded;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadFile : public WindowFiles, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFile, AppliesEightLinesByTheRules) {
    const LoadCase& c = GetParam();
    WriteRaw(IniPath(), kStartIni);
    const QString path = Path("chosen.txt");
    WriteRaw(path, c.file);
    TForm1 f;
    ASSERT_EQ(Shown(f), kStart);
    Choose(path);
    f.ColorBtn11->click();
    EXPECT_EQ(Shown(f), c.loaded);
    ExpectControlsShowRecord(f);
    EXPECT_EQ(f.SaveDialog1.FileName, path);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

constexpr char kPngStart[] = "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xd8";

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFile,
    ::testing::Values(
        LoadCase{"allLines", "1\r\n3\r\n10\r\n5\r\n1\r\n1\r\n1700\r\n1300\r\n",
                 Values(1, 3, 10, 5, 1, 1, 1700, 1300, 3)},
        // Radio rows fall back to 1, ProtectionTimer keeps its value, limits index 30.
        LoadCase{"threeLines", "1\r\n2\r\n3\r\n", Values(1, 2, 3, 1, 1, 6, 2000, 1000, 3)},
        LoadCase{"trailingBlank", "2 \r\n3\r\n9 \r\n5\r\n2\r\n4\r\n2200\r\n800\r\n",
                 Values(1, 3, 7, 5, 2, 4, 2200, 800, 3)},
        LoadCase{"asymmetricLimits", "3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n1900\r\n1000\r\n",
                 Values(3, 3, 1, 2, 1, 10, 1900, 1100, 3)},
        LoadCase{"lfOnlyLines", "3\n1\n2\n3\n2\n8\n1750\n1250\n",
                 Values(3, 1, 2, 3, 2, 8, 1750, 1250, 3)},
        // A last-settings file loads too; its port line is not read.
        LoadCase{"lastSettingsFile", "1\r\n1\r\n4\r\n1\r\n1\r\n9\r\n2000\r\n1000\r\n8\r\n",
                 Values(1, 1, 4, 1, 1, 9, 2000, 1000, 3)},
        LoadCase{"binary", QByteArray(kPngStart, sizeof kPngStart - 1),
                 Values(1, 1, 7, 1, 1, 6, 2000, 1000, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// A sparse file of 8 GiB without a line end: one unusable line, read at once.
TEST_F(WindowFiles, LoadOfHugeOneLineFileFallsBackWithoutHanging) {
    WriteRaw(IniPath(), kStartIni);
    const QString path = Path("huge.txt");
    WriteRaw(path, "7");
    ASSERT_TRUE(QFile::resize(path, qint64(8) << 30));
    TForm1 f;
    Choose(path);
    QElapsedTimer timer;
    timer.start();
    f.ColorBtn11->click();
    EXPECT_LT(timer.elapsed(), kNoHangMs);
    EXPECT_EQ(Shown(f), Values(1, 1, 7, 1, 1, 6, 2000, 1000, 3));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(WindowFiles, LoadOfMissingFileShowsErrorAndChangesNothing) {
    WriteRaw(IniPath(), kStartIni);
    const QString path = Path("gone.txt");
    TForm1 f;
    Choose(path);
    f.ColorBtn11->click();
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("ファイルが見つかりません：%1").arg(path)});
    EXPECT_EQ(Shown(f), kStart);
    ExpectControlsShowRecord(f);
    EXPECT_EQ(f.SaveDialog1.FileName, path);
}

TEST_F(WindowFiles, CancelledDialogsChangeNothing) {
    WriteRaw(IniPath(), kStartIni);
    TForm1 f;
    const QString openName = f.OpenDialog1.FileName;
    Cancel();
    f.ColorBtn11->click();
    Cancel();
    f.ColorBtn10->click();
    EXPECT_EQ(Shown(f), kStart);
    EXPECT_EQ(f.OpenDialog1.FileName, openName);
    EXPECT_TRUE(f.SaveDialog1.FileName.isEmpty());
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QString::fromLatin1(kLastSettingsFileName)});
    EXPECT_TRUE(errors.isEmpty());
}

struct SaveCase {
    const char* chosen;
    const char* written;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.chosen;
}

class SaveFile : public WindowFiles, public ::testing::WithParamInterface<SaveCase> {};

// The longest name a folder takes, once Save has appended ".txt".
const std::string kLongestChosen(251, 'n');
const std::string kLongestWritten = kLongestChosen + ".txt";

// Save under a name, change the settings, load the name the open dialog now
// proposes: the saved settings come back, and the dialogs share the name.
TEST_P(SaveFile, WritesEightLinesAndBothDialogsProposeTheName) {
    const SaveCase& c = GetParam();
    WriteRaw(IniPath(), kStartIni);
    const QString chosen = Path(c.chosen), written = Path(c.written);
    TForm1 f;
    Choose(chosen);
    f.ColorBtn10->click();
    EXPECT_EQ(ReadRaw(written), SettingsFileText(kStart));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({QString::fromLatin1(kLastSettingsFileName),
                                                      QString::fromUtf8(c.written)}));
    EXPECT_EQ(f.OpenDialog1.FileName, written);
    EXPECT_EQ(f.SaveDialog1.FileName, written);

    ApplyFactoryValues(f);
    AcceptProposed();
    f.ColorBtn11->click();
    EXPECT_EQ(Shown(f), kStart);
    // Loading closed the file: saving over it again works.
    f.ApplyPunch(9);
    AcceptProposed();
    f.ColorBtn10->click();
    TSettingsValues changed = kStart;
    changed.Punch = 9;
    EXPECT_EQ(ReadRaw(written), SettingsFileText(changed));

    // First Save proposed nothing; then Load and Save proposed the name written.
    EXPECT_EQ(proposed, QStringList({QString(), written, written}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFile,
                         ::testing::Values(SaveCase{"abc", "abc.txt"},
                                           SaveCase{kLongestChosen.c_str(),
                                                    kLongestWritten.c_str()},
#ifdef _WIN32
                                           // "abc." is "abc" to Windows: no case of its own.
                                           SaveCase{"abc.dat", "abc.dat"}),
#else
                                           SaveCase{"abc.dat", "abc.dat"},
                                           SaveCase{"abc.", "abc."}),
#endif
                         [](const auto& info) {
                             std::string n = info.param.chosen;
                             if (n == kLongestChosen)
                                 return std::string("longestName");
                             for (char& ch : n)
                                 if (ch == '.')
                                     ch = '_';
                             return n;
                         });

TEST_F(WindowFiles, FirstLoadProposesServoDataInProgramFolder) {
    TForm1 f;
    Cancel();
    f.ColorBtn11->click();
    EXPECT_EQ(proposed, QStringList{Path("ServoData.txt")});
}

TEST_F(WindowFiles, SaveThatCannotBeCreatedShowsErrorAndKeepsOpenName) {
    WriteRaw(IniPath(), kStartIni);
    const QString taken = Path("taken.txt");
    ASSERT_TRUE(QDir().mkdir(taken));
    TForm1 f;
    const QString openName = f.OpenDialog1.FileName;
    Choose(taken);
    f.ColorBtn10->click();
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("ファイル %1 を作成できません").arg(taken)});
    EXPECT_EQ(f.OpenDialog1.FileName, openName);
    EXPECT_TRUE(QFileInfo(taken).isDir());
}

#ifndef _WIN32
// A name longer than the folder takes: the box says so, and nothing is made.
TEST_F(WindowFiles, SaveUnderANameTooLongSaysSo) {
    WriteRaw(IniPath(), kStartIni);
    const QString tooLong = Path(std::string(252, 'n').c_str()) + QStringLiteral(".txt");
    TForm1 f;
    const QString openName = f.OpenDialog1.FileName;
    Choose(tooLong);
    f.ColorBtn10->click();
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("ファイル名が長すぎます: %1").arg(tooLong)});
    EXPECT_EQ(f.OpenDialog1.FileName, openName);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QString::fromLatin1(kLastSettingsFileName)});
}
#endif

TEST_F(WindowFiles, SaveFailingPartWayKeepsOldFile) {
    WriteRaw(IniPath(), kStartIni);
    const QString path = Path("ServoData.txt");
    const QByteArray old = "3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n";
    WriteRaw(path, old);
    TForm1 f;
    const QString openName = Path("elsewhere.txt");
    f.OpenDialog1.FileName = openName;
    SetFileWriteLimit(5);
    Choose(path);
    f.ColorBtn10->click();
    SetFileWriteLimit(-1);
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("ファイル %1 に書き込めません").arg(path)});
    EXPECT_EQ(ReadRaw(path), old);
    EXPECT_EQ(f.OpenDialog1.FileName, openName);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({QString::fromLatin1(kLastSettingsFileName),
                                                      QStringLiteral("ServoData.txt")}));
}

// At exit a last-settings file that cannot be written is reported with the
// system's reason, the window still goes, and what stood there before is untouched.
TEST_F(WindowFiles, LastSettingsThatCannotBeWrittenAtExitKeepOldFile) {
#ifdef _WIN32
    const TSystemError diskFull = SystemErrorOf(ERROR_DISK_FULL);
#else
    const TSystemError diskFull = SystemErrorOf(ENOSPC);
#endif
    WriteRaw(IniPath(), kStartIni);
    {
        TForm1 f;
        f.ApplyStretch(1);
        SetFileWriteLimit(12);
        f.FormDestroy(&f);
        EXPECT_FALSE(f.LastSettingsWritten());
    }
    SetFileWriteLimit(-1);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(
        errors,
        QStringList{
            QString::fromUtf8("ファイル %1 に書き込めません（%2）").arg(IniPath(), diskFull.text)});
    EXPECT_EQ(ReadRaw(IniPath()), kStartIni);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QString::fromLatin1(kLastSettingsFileName)});
}

TEST_F(WindowFiles, LastSettingsBlockedByFolderAtExit) {
    // A folder where the file goes: the start falls back to the factory values
    // silently, the exit reports that the file cannot be created.
    ASSERT_TRUE(QDir().mkdir(IniPath()));
    WriteRaw(IniPath() + QStringLiteral("/inside"), "kept");
    {
        TForm1 f;
        EXPECT_EQ(Shown(f), Values(3, 3, 1, 2, 1, 10, 2200, 800, 1));
        EXPECT_TRUE(errors.isEmpty());
    }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(errors,
              QStringList{QString::fromUtf8("ファイル %1 を作成できません").arg(IniPath())});
    EXPECT_EQ(ReadRaw(IniPath() + QStringLiteral("/inside")), QByteArray("kept"));
}

}  // namespace

namespace {

// A read that fails once the file is open: the error box, then the start goes
// on as without a file, so that the controls, the record and the file written
// at exit agree, and the later steps of the start still run. The exit keeps
// the file that could not be read beside the new one, under a name no earlier
// one holds, and says so once.
TEST_F(WindowFiles, ReadErrorAtStartGoesOnWithFactoryValuesAndKeepsTheFile) {
    WriteRaw(IniPath(), kStartIni);
    WriteRaw(IniPath() + QStringLiteral(".unreadable"), "an older one");
    WriteRaw(IniPath() + QStringLiteral(".unreadable.2"), "and another");
    const QString aside = IniPath() + QStringLiteral(".unreadable.3");
    SetFileReadFault(EIO);
    std::unique_ptr<BoxAnswerer> boxes;
    {
        TForm1 f;
        SetFileReadFault(0);
        EXPECT_EQ(errors,
                  QStringList{QString::fromUtf8("ファイルを読み込めません：%1").arg(IniPath())});
        EXPECT_EQ(Shown(f), Values(3, 3, 1, 2, 1, 10, 2200, 800, 1));
        ExpectControlsShowRecord(f);
        EXPECT_EQ(f.OpenDialog1.FileName, Path("ServoData.txt"));
        boxes = std::make_unique<BoxAnswerer>(
            &f, std::vector<BoxAnswerer::Answer>{BoxAnswerer::Click(QMessageBox::Ok)});
    }
    EXPECT_EQ(ReadRaw(IniPath()), kFactoryIni);
    EXPECT_EQ(ReadRaw(aside), kStartIni);
    EXPECT_EQ(ReadRaw(IniPath() + QStringLiteral(".unreadable")), QByteArray("an older one"));
    EXPECT_EQ(ReadRaw(IniPath() + QStringLiteral(".unreadable.2")), QByteArray("and another"));
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_EQ(boxes->seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes->seen[0].text,
              QString::fromUtf8("起動時に読み込めなかった %1 は %2 として残しました")
                  .arg(IniPath(), aside));
    EXPECT_EQ(errors.size(), 1);
}

// Where the file cannot go aside (here every name it could take is held), the
// save goes on as it always did and the box names both files.
TEST_F(WindowFiles, UnreadableFileThatCannotGoAsideIsSavedOverWithAWarning) {
    WriteRaw(IniPath(), kStartIni);
    const QString aside = IniPath() + QStringLiteral(".unreadable");
    ASSERT_TRUE(QDir().mkdir(aside));
    for (int n = 2; n <= kAsideAttempts; ++n)
        ASSERT_TRUE(QDir().mkdir(aside + QStringLiteral(".%1").arg(n)));
    SetFileReadFault(EIO);
    std::unique_ptr<BoxAnswerer> boxes;
    {
        TForm1 f;
        SetFileReadFault(0);
        boxes = std::make_unique<BoxAnswerer>(
            &f, std::vector<BoxAnswerer::Answer>{BoxAnswerer::Click(QMessageBox::Ok)});
    }
    EXPECT_EQ(ReadRaw(IniPath()), kFactoryIni);
    EXPECT_TRUE(QFileInfo(aside).isDir());
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_EQ(boxes->seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(
        boxes->seen[0].text,
        QString::fromUtf8("起動時に読み込めなかった %1 を %2 として残せないため、%1 を上書きします")
            .arg(IniPath(), aside));
}

// While the program ends on a termination request, the failure that a box
// would show at exit goes to standard error as one line, and no box opens; a
// second request changes nothing.
TEST_F(WindowFiles, FailedSaveWhileEndingOnRequestWritesOneLineAndShowsNoBox) {
    ASSERT_TRUE(QDir().mkdir(IniPath()));
    int endings = 0;
    {
        TForm1 f;
        SetTerminationEnding([&] { ++endings; });
        RequestTermination();
        RequestTermination();
        EXPECT_EQ(endings, 1);
        ::testing::internal::CaptureStderr();
    }
    const std::string written = ::testing::internal::GetCapturedStderr();
    ClearTerminationRequest();
    SetTerminationEnding([] { QCoreApplication::quit(); });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // In the system's own encoding, as every line the program writes there.
    EXPECT_EQ(QByteArray::fromStdString(written),
              QString::fromUtf8("ファイル %1 を作成できません\n").arg(IniPath()).toLocal8Bit());
}

#ifndef _WIN32
// Pipes, sockets, device nodes, symbolic links and permission bits are nodes of
// the Linux file system; Windows folders have none of them.
struct Node {
    mode_t type;
    dev_t rdev;
    QString linkTarget;
    bool operator==(const Node&) const = default;
};
Node NodeAt(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0, {}};
    return {mode_t(info.st_mode & S_IFMT), info.st_rdev, QFile::symLinkTarget(path)};
}

void MakeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(std::size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

struct NodeCase {
    const char* name;
    void (*make)(const QString& path, const QString& folder);
};
void PrintTo(const NodeCase& c, std::ostream* os) {
    *os << c.name;
}

class NotARegularFile : public WindowFiles, public ::testing::WithParamInterface<NodeCase> {};

// Only a regular file is ever replaced: any other node where the last-settings
// file goes is left exactly as it was, and the exit says the file cannot be made.
TEST_P(NotARegularFile, IsLeftAsItIsAtExitWithTheErrorBox) {
    GetParam().make(IniPath(), dir.path());
    const Node before = NodeAt(IniPath());
    const Node targetBefore = NodeAt(before.linkTarget);
    ASSERT_NE(before.type, 0u);
    { TForm1 f; }
    EXPECT_EQ(errors,
              QStringList{QString::fromUtf8("ファイル %1 を作成できません").arg(IniPath())});
    EXPECT_EQ(NodeAt(IniPath()), before);
    EXPECT_EQ(NodeAt(before.linkTarget), targetBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotARegularFile,
    ::testing::Values(
        // As root, "ln -s /dev/null Kestrune.ini" would have replaced the device.
        NodeCase{"linkToDevice",
                 [](const QString& path, const QString& folder) {
                     if (::geteuid() != 0)
                         GTEST_SKIP() << "mknod needs root";
                     const QString device = folder + QStringLiteral("/null-device");
                     ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666,
                                       makedev(1, 3)),
                               0);
                     ASSERT_TRUE(QFile::link(device, path));
                 }},
        NodeCase{"fifo",
                 [](const QString& path, const QString&) {
                     ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                 }},
        NodeCase{"socket", [](const QString& path, const QString&) { MakeSocket(path); }},
        NodeCase{"danglingLink",
                 [](const QString& path, const QString& folder) {
                     ASSERT_TRUE(QFile::link(folder + QStringLiteral("/nowhere"), path));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A link to a regular file stays a link; the file it names gets the settings
// and keeps its permissions.
TEST_F(WindowFiles, LinkToRegularFileReplacesTheFileItNames) {
    const QString real = Path("real.ini");
    WriteRaw(real, kStartIni);
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, IniPath()));
    {
        TForm1 f;
        EXPECT_EQ(Shown(f), kStart);
        f.ApplyPunch(9);
    }
    TSettingsValues changed = kStart;
    changed.Punch = 9;
    EXPECT_EQ(QFile::symLinkTarget(IniPath()), real);
    EXPECT_EQ(ReadRaw(real), LastSettingsFileText(changed));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({QString::fromLatin1(kLastSettingsFileName),
                                                      QStringLiteral("real.ini")}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// "Save" onto a pipe: the error box, and the pipe is still a pipe.
TEST_F(WindowFiles, SaveOntoAPipeLeavesIt) {
    WriteRaw(IniPath(), kStartIni);
    const QString pipe = Path("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TForm1 f;
    Choose(pipe);
    f.ColorBtn10->click();
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("ファイル %1 を作成できません").arg(pipe)});
    EXPECT_EQ(NodeAt(pipe).type, mode_t(S_IFIFO));
}

#endif

}  // namespace

#ifndef _WIN32
// Folder names as bytes of no valid UTF-8 are Linux's; Windows names files in
// wide characters.
namespace {

void WriteBytes(const std::string& path, const QByteArray& bytes) {
    QFile file;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const std::string& path) {
    QFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QByteArray("<cannot open>");
    return file.readAll();
}

// The names in a folder as bytes, sorted; Qt would show such names only in part.
std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A program folder whose name is no valid UTF-8 (Shift-JIS, as a Windows
// archive unpacks): the last-settings file and the proposed settings file are
// the ones in that very folder, reached by its bytes.
TEST_F(WindowFiles, FolderNamedInShiftJisKeepsItsOwnFiles) {
    const std::string folder =
        QFile::encodeName(dir.path()).toStdString() + "/\x83\x54\x81\x5b\x83\x6f/";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    SetProgramFolder(folder);
    WriteBytes(folder + kLastSettingsFileName, kStartIni);
    WriteBytes(folder + "ServoData.txt", "1\r\n3\r\n9\r\n5\r\n1\r\n2\r\n2100\r\n900\r\n");
    {
        TForm1 f;
        EXPECT_EQ(Shown(f), kStart);
        AcceptProposed();
        f.ColorBtn11->click();
        EXPECT_EQ(Shown(f), Values(1, 3, 9, 5, 1, 2, 2100, 900, 3));
        f.ApplyPunch(4);
        AcceptProposed();
        f.ColorBtn10->click();
    }
    EXPECT_EQ(ReadBytes(folder + "ServoData.txt"), "1\r\n3\r\n4\r\n5\r\n1\r\n2\r\n2100\r\n900\r\n");
    EXPECT_EQ(ReadBytes(folder + kLastSettingsFileName),
              LastSettingsFileText(Values(1, 3, 4, 5, 1, 2, 2100, 900, 3)));
    const std::string top = QFile::encodeName(dir.path()).toStdString() + '/';
    EXPECT_EQ(EntriesOf(top), std::vector<std::string>{"\x83\x54\x81\x5b\x83\x6f"});
    EXPECT_EQ(EntriesOf(folder),
              (std::vector<std::string>{kLastSettingsFileName, "ServoData.txt"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // Qt cannot name this folder to remove it.
    for (const std::string& name : EntriesOf(folder)) ::unlink((folder + name).c_str());
    ::rmdir(folder.c_str());
}

}  // namespace
#endif
