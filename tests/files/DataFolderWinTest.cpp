// Where the Windows program keeps its last settings: beside a portable copy,
// else in Kestrune under the user's roaming application data folder; an
// installed copy always uses the latter.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "controls/ComboBox2.h"
#include "files/FileFixtures.h"
#include "platform/core/DataFolder.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "window/MainForm.h"

namespace {

const QByteArray kFactoryIni = "3\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n1\r\n";

// A temporary root with an installed program's folder (the installer's marker
// beside it), a portable one and a roaming application data folder.
class DataFolderWin : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"installed", "portable", "appdata"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        WriteRaw(Path("installed/") + QString::fromLatin1(kInstallMarkerName), "");
        SetErrorBoxHook([this](const QString& message) { errors << message; });
    }
    void TearDown() override {
        SetErrorBoxHook(nullptr);
        SetProgramFolder(QString());
        UseSystemRoamingAppData();
    }

    QString Path(const QString& name) const { return root.path() + QLatin1Char('/') + name; }
    QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }
    std::string Bytes(const char* name) const { return Path(name).toStdString(); }

    // Every path under the root, with the contents of its files.
    QStringList Tree() const {
        QStringList entries;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries << path + QLatin1Char(' ') +
                           QString::fromLatin1(QFileInfo(path).isFile() ? ReadRaw(path).toHex()
                                                                        : "");
        }
        entries.sort();
        return entries;
    }

    QTemporaryDir root;
    QStringList errors;
};

TEST_F(DataFolderWin, Rule) {
    const std::string appData = Bytes("appdata");
    const std::string inAppData = appData + "/Kestrune/";
    struct Case {
        const char* name;
        std::optional<std::string> programFolder;
        std::optional<std::string> roaming;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"WritableFolderIsPortable", Bytes("portable") + '/', appData, Bytes("portable") + '/'},
        {"InstalledUsesAppData", Bytes("installed") + '/', appData, inAppData},
        {"AppDataTrailingSlash", Bytes("installed") + '/', appData + "/", inAppData},
        {"InstalledWithoutAppData", Bytes("installed") + '/', std::nullopt, std::nullopt},
        {"InstalledWithEmptyAppData", Bytes("installed") + '/', std::string(), std::nullopt},
        {"UnknownProgramFolder", std::nullopt, appData, std::nullopt},
        // A folder that is not there cannot be written: not portable.
        {"MissingFolderUsesAppData", Bytes("gone") + '/', appData, inAppData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseDataFolder(c.programFolder, c.roaming), c.expected);
    }
    // An installed copy ignores a Kestrune.ini beside it; the write test left nothing.
    WriteRaw(Path("installed/Kestrune.ini"), kFactoryIni);
    EXPECT_EQ(ChooseDataFolder(Bytes("installed") + '/', appData), inAppData);
    EXPECT_EQ(FolderEntries(Path("portable")), QStringList());
}

// The system's own folder: what the shell names, under Wine the prefix's user.
TEST_F(DataFolderWin, InstalledCopyUsesTheSystemsRoamingFolder) {
    SetProgramFolder(Path("installed/"));
    const std::optional<std::string> folder = DataFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(QString::fromStdString(*folder).endsWith(
        QStringLiteral("/AppData/Roaming/Kestrune/"), Qt::CaseInsensitive))
        << *folder;
    // A user whose name has a blank and kanji (the test's prefix is made for one).
    const QString user = qEnvironmentVariable("KESTRUNE_WINE_USER");
    if (!user.isEmpty()) {
        EXPECT_TRUE(QString::fromStdString(*folder).contains(QStringLiteral("/") + user +
                                                             QStringLiteral("/AppData/")))
            << *folder;
    }
}

// Written at exit into a folder made then, read back at the next start;
// nothing goes beside the program.
TEST_F(DataFolderWin, InstalledWindowWritesToAppDataAndReadsItBack) {
    SetProgramFolder(Path("installed/"));
    SetRoamingAppData(Bytes("appdata"));
    const QString ini = Path("appdata/Kestrune/Kestrune.ini");
    {
        TForm1 f;
        EXPECT_EQ(SettingsValuesOf(f.Servo(), f.CommPortNumber->ItemIndex() + 1),
                  (TSettingsValues{3, 3, 1, 2, 1, 10, 2200, 800, 1}));
        EXPECT_EQ(f.OpenDialog1.NativeFileName(), Bytes("appdata") + "/Kestrune/ServoData.txt");
        f.ApplyStretch(2);
        f.CommPortNumber->SetItemIndex(3);
    }
    EXPECT_EQ(ReadRaw(ini), "2\r\n3\r\n1\r\n2\r\n1\r\n10\r\n2200\r\n800\r\n4\r\n");
    {
        TForm1 f;
        EXPECT_EQ(f.Servo().Stretch, 2);
        EXPECT_EQ(f.CommPortNumber->currentText(), QStringLiteral("COM4"));
    }
    EXPECT_EQ(FolderEntries(Path("installed")),
              QStringList{QString::fromLatin1(kInstallMarkerName)});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// No folder to keep the file in, or a file in the folder's place: factory
// values, one error at exit, nothing written anywhere.
TEST_F(DataFolderWin, NoUsableAppDataStartsOnFactoryValuesAndReportsOnceAtExit) {
    WriteRaw(Path("blocked"), "not a folder");
    WriteRaw(Path("appdata-file"), "");
    QDir().mkpath(Path("appdata-blocked"));
    WriteRaw(Path("appdata-blocked/Kestrune"), "not a folder");
    const struct {
        const char* name;
        std::optional<std::string> roaming;
    } cases[] = {{"Unset", std::nullopt},
                 {"AFile", Bytes("appdata-file")},
                 {"FileInTheFoldersPlace", Bytes("appdata-blocked")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        SetProgramFolder(Path("installed/"));
        SetRoamingAppData(c.roaming);
        const QStringList before = Tree();
        {
            TForm1 f;
            EXPECT_EQ(f.Servo().LimitHigh, 2200);
            EXPECT_TRUE(errors.isEmpty());
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("Kestrune.ini"))) << errors[0].toStdString();
        EXPECT_EQ(Tree(), before);
    }
}

// A portable copy keeps its file beside itself, and the roaming folder is untouched.
TEST_F(DataFolderWin, PortableWindowKeepsItsFileBesideItself) {
    SetProgramFolder(Path("portable/"));
    SetRoamingAppData(Bytes("appdata"));
    { TForm1 f; }
    EXPECT_EQ(ReadRaw(Path("portable/Kestrune.ini")), kFactoryIni);
    EXPECT_EQ(FolderEntries(Path("appdata")), QStringList());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
