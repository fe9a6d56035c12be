#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/core/Exception.h"
#include "platform/core/PathBytes.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTexts.h"

namespace {

TFileDialog::THook& DialogHook() {
    static TFileDialog::THook hook;
    return hook;
}

// "Text files|*.txt|All|*.*" becomes Qt's "Text files (*.txt);;All (*.*)".
QStringList QtFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return filters;
}

}  // namespace

std::string TFileDialog::NativeFileName() const {
    if (!native_.empty() && FileName == nativeShown_)
        return native_;
    return PathBytes(FileName);
}

void TFileDialog::SetNativeFileName(const std::string& path) {
    native_ = path;
    nativeShown_ = PathText(path);
    FileName = nativeShown_;
}

void TFileDialog::SetHook(THook hook) {
    DialogHook() = std::move(hook);
}

bool TFileDialog::Execute(QWidget* parent) {
    if (DialogHook()) {
        std::optional<QString> answer = DialogHook()(*this);
        if (!answer)
            return false;
        FileName = *answer;
        return true;
    }
    // Windows' own dialog where there is one; Qt's where it cannot be made.
    return ShowSystemDialog(parent) || (!systemDialogShown_ && ShowQtDialog(parent));
}

bool TFileDialog::ShowQtDialog(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new TDialogTexts(&dialog));
    dialog.setAcceptMode(kind_ == TKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    dialog.setNameFilters(QtFilters(Filter));
    dialog.setDefaultSuffix(QString());
    // The dialog works on text names: a folder whose name is no valid UTF-8
    // cannot be shown in it. Say so rather than start it somewhere else unasked.
    const bool showable = PathBytes(FileName) == NativeFileName();
    if (!showable)
        HandleException(
            Exception(QCoreApplication::translate(
                          "TFileDialog", "このフォルダの名前はファイルダイアログで扱えません：%1")
                          .arg(FileName)));
    if (!FileName.isEmpty() && showable) {
        const QFileInfo info(FileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}
