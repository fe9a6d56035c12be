#include "platform/ui/Dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

TFileDialog::Hook& DialogHook() {
    static TFileDialog::Hook hook;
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

void TFileDialog::SetHook(Hook hook) {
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
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    dialog.setNameFilters(QtFilters(Filter));
    dialog.setDefaultSuffix(QString());
    if (!FileName.isEmpty()) {
        const QFileInfo info(FileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}
