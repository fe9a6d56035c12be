// Where the last-settings file and the ports/ links live: beside a program run
// from where it was built or unpacked, else in the user's configuration folder.
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <cstdlib>

#include "controls/ComboBox2.h"
#include "files/FileFixtures.h"
#include "platform/core/DataFolder.h"
#include "platform/ui/Application.h"
#include "serial/Unprivileged.h"
#include "window/MainForm.h"

namespace {

const QByteArray kFactoryIni = "3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n";

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A temporary root holding an installed program's bin/ (with the desktop entry
// the install rules put beside it), the bin/ of the command line installed
// alone (with its marker), a home folder and a plain program folder.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/share/applications")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("portable")));
        WriteRaw(Path("usr/share/applications/") + QString::fromLatin1(kDesktopEntryName),
                 "[Desktop Entry]\n");
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("cli/bin")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("cli/share/kestrune-cli")));
        WriteRaw(Path("cli/share/") + QString::fromLatin1(kCliInstallMarker), "installed\n");
    }

    QString Path(const QString& name) const { return root.path() + QLatin1Char('/') + name; }
    QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }
    std::string Bytes(const char* name) const { return Path(name).toStdString(); }

    QTemporaryDir root;
};

struct RuleCase {
    const char* name;
    const char* programFolder;  // in the root; null: unknown
    bool iniBeside;
    const char* home;      // "@" stands for the root's home folder
    const char* xdg;       // "@" stands for the root's xdg folder
    const char* expected;  // in the root, or an absolute path; null: none
};
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class DataFolderRule : public DataFolderTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DataFolderRule, ChoosesTheFolder) {
    const RuleCase& c = GetParam();
    const auto inRoot = [this](const char* value) -> std::optional<std::string> {
        if (!value)
            return std::nullopt;
        if (value[0] == '@')
            return Bytes(value + 1);
        return std::string(value);
    };
    std::optional<std::string> programFolder;
    if (c.programFolder)
        programFolder = Bytes(c.programFolder) + '/';
    if (c.iniBeside)
        WriteRaw(QString::fromStdString(*programFolder) + QStringLiteral("Kestrune.ini"), "1\r\n");
    const std::optional<std::string> home = inRoot(c.home);
    const std::optional<std::string> xdg = inRoot(c.xdg);
    const std::optional<std::string> expected = inRoot(c.expected);

    EXPECT_EQ(ChooseDataFolder(programFolder, home ? home->c_str() : nullptr,
                               xdg ? xdg->c_str() : nullptr),
              expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataFolderRule,
    ::testing::Values(
        RuleCase{"WritableFolderIsPortable", "portable", false, "@home", nullptr, "@portable/"},
        RuleCase{"InstalledUsesConfigFolder", "usr/bin", false, "@home", nullptr,
                 "@home/.config/Kestrune/"},
        RuleCase{"InstalledIgnoresIniBeside", "usr/bin", true, "@home", nullptr,
                 "@home/.config/Kestrune/"},
        // Root may write bin/: the command line's own marker decides.
        RuleCase{"CommandLineInstalledAloneUsesConfigFolder", "cli/bin", false, "@home", nullptr,
                 "@home/.config/Kestrune/"},
        RuleCase{"AbsoluteXdgConfigHome", "usr/bin", false, "@home", "@xdg", "@xdg/Kestrune/"},
        RuleCase{"XdgTrailingSlashes", "usr/bin", false, "@home", "@xdg//", "@xdg/Kestrune/"},
        RuleCase{"RelativeXdgIgnored", "usr/bin", false, "@home", "cfg", "@home/.config/Kestrune/"},
        RuleCase{"EmptyXdgIgnored", "usr/bin", false, "@home", "", "@home/.config/Kestrune/"},
        RuleCase{"NoHomeButXdg", "usr/bin", false, nullptr, "@xdg", "@xdg/Kestrune/"},
        RuleCase{"NoHomeNoXdg", "usr/bin", false, nullptr, nullptr, nullptr},
        RuleCase{"RelativeHome", "usr/bin", false, "home", "", nullptr},
        RuleCase{"RootAsHome", "usr/bin", false, "/", nullptr, "/.config/Kestrune/"},
        RuleCase{"UnknownProgramFolder", nullptr, false, "@home", "@xdg", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Root may write anywhere, so the folders the user may not write are checked
// as nobody: such a folder serves only when it holds a Kestrune.ini.
TEST_F(DataFolderTest, FolderTheUserMayNotWriteServesOnlyWithIni) {
    ASSERT_EQ(::chmod(root.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chmod(Path("portable").toLocal8Bit().constData(), 0555), 0);
    const std::string portable = Bytes("portable") + '/';
    const std::string home = Bytes("home");
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        return ChooseDataFolder(portable, home.c_str(), nullptr) == home + "/.config/Kestrune/";
    }));
    ASSERT_EQ(::chmod(Path("portable").toLocal8Bit().constData(), 0755), 0);
    WriteRaw(Path("portable/Kestrune.ini"), kFactoryIni);
    ASSERT_EQ(::chmod(Path("portable").toLocal8Bit().constData(), 0555), 0);
    EXPECT_TRUE(AsUnprivilegedUser(
        [&] { return ChooseDataFolder(portable, home.c_str(), nullptr) == portable; }));
}

// Every path under a folder, with the contents of its files.
QStringList Tree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << path.mid(folder.size()) + QLatin1Char(' ') +
                       QString::fromLatin1(QFileInfo(path).isFile() ? ReadRaw(path).toHex() : "");
    }
    entries.sort();
    return entries;
}

// The window of an installed program: a fresh program folder for each case, so
// that the data folder is chosen again with the case's environment.
class InstalledWindow : public DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        SetProgramFolder(Path("usr/bin/"));
        SetErrorBoxHook([this](const QString& message) { errors << message; });
    }
    void TearDown() override {
        SetErrorBoxHook(nullptr);
        SetProgramFolder(QString());
    }
    QStringList errors;
};

struct WriteCase {
    const char* name;
    const char* home;     // in the root; null: unset
    const char* xdg;      // in the root when it starts with '@'; null: unset
    const char* written;  // where the last-settings file goes, in the root
};
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigFolderWindow : public InstalledWindow,
                           public ::testing::WithParamInterface<WriteCase> {};

// The file goes to the configuration folder, made when first needed, and the
// next start reads it back; nothing goes beside the program.
TEST_P(ConfigFolderWindow, WritesThereAndReadsItBack) {
    const WriteCase& c = GetParam();
    const std::string home = c.home ? Bytes(c.home) : std::string();
    const std::string xdg = c.xdg && c.xdg[0] == '@' ? Bytes(c.xdg + 1) : c.xdg ? c.xdg : "";
    const ScopedEnv homeEnv("HOME", c.home ? home.c_str() : nullptr);
    const ScopedEnv xdgEnv("XDG_CONFIG_HOME", c.xdg ? xdg.c_str() : nullptr);
    const QString ini = Path(c.written);
    {
        TForm1 f;
        EXPECT_EQ(SettingsValuesOf(f.Servo(), f.CommPortNumber->ItemIndex() + 1),
                  (TSettingsValues{3, 3, 1, 2, 1, 10, 2200, 800, 1}));
        EXPECT_EQ(f.OpenDialog1.NativeFileName(),
                  (QFileInfo(ini).path() + QStringLiteral("/ServoData.txt")).toStdString());
        f.ApplyStretch(2);
        f.CommPortNumber->SetItemIndex(3);
    }
    EXPECT_EQ(ReadRaw(ini), "2\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n4\r\n");
    {
        TForm1 f;
        EXPECT_EQ(f.Servo().Stretch, 2);
        EXPECT_EQ(f.CommPortNumber->currentText(), QStringLiteral("COM4"));
    }
    EXPECT_TRUE(FolderEntries(Path("usr/bin")).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFileInfo(ini).path().toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFolderWindow,
    ::testing::Values(
        WriteCase{"DefaultConfigFolder", "home", nullptr, "home/.config/Kestrune/Kestrune.ini"},
        WriteCase{"XdgConfigHome", "home", "@xdg", "xdg/Kestrune/Kestrune.ini"},
        WriteCase{"RelativeXdgIgnored", "home", "xdg", "home/.config/Kestrune/Kestrune.ini"},
        WriteCase{"EmptyXdgIgnored", "home", "", "home/.config/Kestrune/Kestrune.ini"},
        WriteCase{"NoHomeButXdg", nullptr, "@xdg", "xdg/Kestrune/Kestrune.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

// No folder to write: the program starts as on a first start and says so once,
// at exit; nothing is written anywhere.
TEST_F(InstalledWindow, NoHomeStartsAndReportsOnceAtExit) {
    const ScopedEnv homeEnv("HOME", nullptr);
    const ScopedEnv xdgEnv("XDG_CONFIG_HOME", "relative");
    const QStringList before = Tree(root.path());
    {
        TForm1 f;
        EXPECT_EQ(f.Servo().LimitHigh, 2200);
        EXPECT_TRUE(errors.isEmpty());
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Kestrune.ini"))) << errors[0].toStdString();
    EXPECT_EQ(Tree(root.path()), before);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));
}

// The port box's tips look for the links where the ports are opened from.
TEST_F(InstalledWindow, PortTipsShowLinksOfTheConfigurationFolder) {
    const std::string xdg = Bytes("xdg");
    const ScopedEnv xdgEnv("XDG_CONFIG_HOME", xdg.c_str());
    ASSERT_TRUE(QDir().mkpath(Path("xdg/Kestrune/ports")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/kestrune-test-device"),
                            Path("xdg/Kestrune/ports/COM2")));
    TForm1 f;
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), f.CommPortNumber->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(f.CommPortNumber, &tip);
    EXPECT_TRUE(f.CommPortNumber->toolTip().contains(QStringLiteral("（ports/COM2）")))
        << f.CommPortNumber->toolTip().toStdString();
}

// A file where the configuration folder or its parent goes: one error box at
// exit, and the file is left as it was.
TEST_F(InstalledWindow, FileInTheFoldersPlaceReportsOnceAndStaysAsItWas) {
    for (const char* blocker : {"xdg/Kestrune", "xdg"}) {
        SCOPED_TRACE(blocker);
        errors.clear();
        QDir(Path("xdg")).removeRecursively();
        if (QByteArray(blocker) != "xdg") {
            ASSERT_TRUE(QDir().mkpath(Path("xdg")));
        }
        WriteRaw(Path(blocker), "not a folder");
        // An installed tree of its own: the data folder is chosen again.
        const QString prefix = Path("usr-") + QString::fromLatin1(blocker).replace('/', '-');
        ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
        ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/applications")));
        WriteRaw(prefix + QStringLiteral("/share/applications/") +
                     QString::fromLatin1(kDesktopEntryName),
                 "[Desktop Entry]\n");
        SetProgramFolder(prefix + QStringLiteral("/bin/"));
        const std::string xdg = Bytes("xdg");
        const ScopedEnv xdgEnv("XDG_CONFIG_HOME", xdg.c_str());
        const QStringList before = Tree(root.path());
        {
            TForm1 f;
            EXPECT_TRUE(errors.isEmpty());
        }
        EXPECT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
        EXPECT_EQ(Tree(root.path()), before);
        EXPECT_EQ(ReadRaw(Path(blocker)), "not a folder");
    }
}

// A parent the user may not write: the folder cannot be made.
TEST_F(DataFolderTest, FolderUnderAParentTheUserMayNotWriteCannotBeMade) {
    ASSERT_EQ(::chmod(root.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chmod(Path("home").toLocal8Bit().constData(), 0555), 0);
    SetProgramFolder(Path("usr/bin/"));
    const std::string home = Bytes("home");
    const ScopedEnv homeEnv("HOME", home.c_str());
    const ScopedEnv xdgEnv("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(DataFolder(), home + "/.config/Kestrune/");
    EXPECT_TRUE(AsUnprivilegedUser([] { return !MakeDataFolder(); }));
    EXPECT_FALSE(QFileInfo::exists(Path("home/.config")));
    SetProgramFolder(QString());
}

}  // namespace
