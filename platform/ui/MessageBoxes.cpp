#include "platform/ui/MessageBoxes.h"

#include <QKeyEvent>

const char kWarningTitle[] = "警告";
const char kInformationTitle[] = "情報";

namespace {

int Run(QWidget* parent, QMessageBox::Icon icon, const char* title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QString::fromUtf8(title), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void ShowWarningOk(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Warning, kWarningTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowInformationOk(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Information, kInformationTitle, text, QMessageBox::Ok,
        QMessageBox::Ok);
}

namespace {

// Escape does nothing here (there is no cancel button); closing the box from its
// title bar answers Retry.
class AbortRetryBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

}  // namespace

bool AskAbortRetry(QWidget* parent, const QString& text) {
    AbortRetryBox box(QMessageBox::Warning, QString::fromUtf8(kWarningTitle), text,
                      QMessageBox::Abort | QMessageBox::Retry, parent);
    box.setDefaultButton(QMessageBox::Retry);
    box.setEscapeButton(box.button(QMessageBox::Retry));
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Abort);
}
