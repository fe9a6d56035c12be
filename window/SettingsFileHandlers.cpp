// "Load", "Save" and the last-settings file.
#include "controls/ComboBox2.h"
#include "platform/core/DataFolder.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "settings/SettingsFile.h"
#include "window/MainForm.h"

namespace {

const char kNoProgramFolder[] =
    QT_TRANSLATE_NOOP("TForm1", "プログラムのフォルダを特定できないため、%1 を使えません");
const char kUnreadableSuffix[] = ".unreadable";
const char kKeptUnreadable[] =
    QT_TRANSLATE_NOOP("TForm1", "起動時に読み込めなかった %1 は %2 として残しました");
const char kCannotKeepUnreadable[] = QT_TRANSLATE_NOOP(
    "TForm1", "起動時に読み込めなかった %1 を %2 として残せないため、%1 を上書きします");
#ifdef _WIN32
const char kNoDataFolder[] =
    QT_TRANSLATE_NOOP("TForm1",
                      "設定フォルダを決められないため、%1 を書き込めません"
                      "（ユーザーの AppData\\Roaming フォルダがありません）");
#else
const char kNoDataFolder[] =
    QT_TRANSLATE_NOOP("TForm1",
                      "設定フォルダを決められないため、%1 を書き込めません"
                      "（環境変数 HOME または XDG_CONFIG_HOME に絶対パスを設定してください）");
#endif

// The last-settings file by the exact bytes of the data folder. Without a
// folder no other place stands in for it: the caller reports the error.
std::string LastSettingsPath() {
    const std::optional<std::string> path = DataFilePath(kLastSettingsFileName);
    if (!path) {
        const char* message = ProgramFolder() ? kNoDataFolder : kNoProgramFolder;
        throw EInOutError(QCoreApplication::translate("TForm1", message)
                              .arg(QLatin1String(kLastSettingsFileName)));
    }
    return *path;
}

// The list position of a port number, without overflow: a number outside the
// list gives -1, no selection.
int PortListIndex(int portNumber) {
    return portNumber >= 1 ? portNumber - 1 : -1;
}

}  // namespace

// "Load": every line is read before the first value is applied, so a failed
// read changes no setting.
void TForm1::ColorBtn11Click(QObject*) {
    if (!OpenDialog1.Execute(this))
        return;
    SaveDialog1.SetNativeFileName(OpenDialog1.NativeFileName());
    const TSettingsValues values = ReadSettingsFile(OpenDialog1.NativeFileName());
    ApplySettingsValues(values, *this);
}

// "Save": the open dialog takes the name only once the file has been written.
void TForm1::ColorBtn10Click(QObject*) {
    if (!SaveDialog1.Execute(this))
        return;
    const QByteArray text = SettingsFileText(SettingsValuesOf(Servo()));
    const std::string path = WithDefaultExtension(SaveDialog1.NativeFileName());
    SaveDialog1.SetNativeFileName(path);
    WriteFileSafely(path, text);
    OpenDialog1.SetNativeFileName(path);
}

void TForm1::LoadLastSettings() {
    // A program that has no configuration folder to keep its file in starts as
    // on a first start; the exit says that it could not write it.
    if (ProgramFolder() && !DataFolder()) {
        ApplyFactoryValues(*this);
        return;
    }
    std::optional<TSettingsValues> values;
    try {
        const std::string path = LastSettingsPath();
        try {
            values = ReadLastSettingsFile(path);
        } catch (const EInOutError&) {
            // A file that is there but could not be read (no permission, a
            // read error) is no first start: the exit keeps what it holds.
            lastSettingsUnreadable_ = true;
            throw;
        }
    } catch (const EInOutError& error) {
        // The start goes on as without a file, so that the controls, the record
        // and the file written at exit agree.
        ApplyFactoryValues(*this);
        HandleException(error);
        return;
    }
    if (!values) {
        // First start, or the file is gone: the port list keeps "COM1".
        ApplyFactoryValues(*this);
        return;
    }
    ApplySettingsValues(*values, *this);
    // A number outside 1 to 8 leaves the port list without a selection.
    CommPortNumber->SetItemIndex(PortListIndex(values->PortNumber));
}

void TForm1::SaveLastSettings() {
    const int portNumber = CommPortNumber->ItemIndex() + 1;
    // A folder that cannot be made shows as the file that cannot be created.
    MakeDataFolder();
    const std::string path = LastSettingsPath();
    if (lastSettingsUnreadable_)
        KeepUnreadableLastSettings(path);
    WriteFileSafely(path, LastSettingsFileText(SettingsValuesOf(Servo(), portNumber)));
}

// The file that could not be read at start moves aside before the save
// replaces it; either way a box says what became of it, once.
void TForm1::KeepUnreadableLastSettings(const std::string& path) {
    lastSettingsUnreadable_ = false;
    const std::string aside = path + kUnreadableSuffix;
    const QString shownPath = DisplayPath(path);
    // An earlier file kept so stays: this one takes the next free name.
    std::string movedTo;
    if (MoveFileAside(path, aside, movedTo) == TFileResult::Ok)
        ShowInformationOk(this, QCoreApplication::translate("TForm1", kKeptUnreadable)
                                    .arg(shownPath, DisplayPath(movedTo)));
    else
        ShowWarningOk(this, QCoreApplication::translate("TForm1", kCannotKeepUnreadable)
                                .arg(shownPath, DisplayPath(aside)));
}
