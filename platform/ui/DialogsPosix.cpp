// Linux has no dialog of its own beside the desktop's: Qt's dialog is used.
#include "platform/ui/Dialogs.h"

bool TFileDialog::ShowSystemDialog(QWidget*) {
    systemDialogShown_ = false;
    return false;
}
