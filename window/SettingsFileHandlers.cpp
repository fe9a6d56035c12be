// "Load", "Save" and the last-settings file.
#include "controls/ComboBox2.h"
#include "platform/ui/Application.h"
#include "settings/SettingsFile.h"
#include "window/MainForm.h"

namespace {

QString LastSettingsPath() {
    return ProgramFolder() + QLatin1String(kLastSettingsFileName);
}

}  // namespace

// "Load": every line is read before the first value is applied, so a failed
// read changes no setting.
void TForm1::ColorBtn11Click(QObject*) {
    if (!OpenDialog1.Execute(this))
        return;
    SaveDialog1.FileName = OpenDialog1.FileName;
    const TSettingsValues values = ReadSettingsFile(OpenDialog1.FileName);
    ApplySettingsValues(values, *this);
}

// "Save": the open dialog takes the name only once the file has been written.
void TForm1::ColorBtn10Click(QObject*) {
    if (!SaveDialog1.Execute(this))
        return;
    const QByteArray text = SettingsFileText(SettingsValuesOf(Servo()));
    SaveDialog1.FileName = WithDefaultExtension(SaveDialog1.FileName);
    WriteFileSafely(SaveDialog1.FileName, text);
    OpenDialog1.FileName = SaveDialog1.FileName;
}

void TForm1::LoadLastSettings() {
    const std::optional<TSettingsValues> values = ReadLastSettingsFile(LastSettingsPath());
    if (!values) {
        // First start, or the file is gone: the port list keeps "COM1".
        ApplyFactoryValues(*this);
        return;
    }
    ApplySettingsValues(*values, *this);
    // A number outside 1 to 8 leaves the port list without a selection.
    CommPortNumber->SetItemIndex(values->PortNumber - 1);
}

void TForm1::SaveLastSettings() {
    const int portNumber = CommPortNumber->ItemIndex() + 1;
    WriteFileSafely(LastSettingsPath(),
                    LastSettingsFileText(SettingsValuesOf(Servo(), portNumber)));
}
