#include "platform/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <vector>

#include "platform/core/Termination.h"

const char kWarningTitle[] = QT_TRANSLATE_NOOP("MessageBoxes", "警告");
const char kInformationTitle[] = QT_TRANSLATE_NOOP("MessageBoxes", "情報");
const char kErrorTitle[] = QT_TRANSLATE_NOOP("MessageBoxes", "エラー");

namespace {

QString BoxTitle(const char* title) {
    return QCoreApplication::translate("MessageBoxes", title);
}

std::vector<QPointer<QMessageBox>>& OpenBoxes() {
    static std::vector<QPointer<QMessageBox>> boxes;
    return boxes;
}

// Keeps a box in the list of open boxes while it is shown.
struct TOpenBox {
    explicit TOpenBox(QMessageBox& box) { OpenBoxes().emplace_back(&box); }
    ~TOpenBox() { OpenBoxes().pop_back(); }
    TOpenBox(const TOpenBox&) = delete;
    TOpenBox& operator=(const TOpenBox&) = delete;
};

// One rule for every box: its kind as its title, the kind's icon, and wide
// enough that a window manager shows the whole title (a short text made the
// English "Information" box so narrow that its title was cut).
void Prepare(QMessageBox& box, QMessageBox::Icon icon, const char* title) {
    box.setIcon(icon);
    box.setWindowTitle(BoxTitle(title));
    // Room for the title and for the title bar's icon and buttons.
    constexpr int kTitleBarControls = 120;
    const int titleWidth =
        QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) * 3 / 2 +
        kTitleBarControls;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

void Run(QWidget* parent, QMessageBox::Icon icon, const char* title, const QString& text,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    if (TerminationRequested()) {
        WriteEndingLine(text);
        return;
    }
    QMessageBox box(icon, BoxTitle(title), text, buttons, parent);
    Prepare(box, icon, title);
    box.setDefaultButton(defaultButton);
    const TOpenBox open(box);
    box.exec();
}

}  // namespace

void ShowWarningOk(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Warning, kWarningTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowInformationOk(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Information, kInformationTitle, text, QMessageBox::Ok,
        QMessageBox::Ok);
}

void ShowErrorOk(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Critical, kErrorTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

namespace {

// Escape does nothing here (there is no cancel button); closing the box from its
// title bar answers Retry.
class TAbortRetryBox : public QMessageBox {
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

// The application's style, but with a button order that puts the reject role
// before the accept role: Abort, then Retry, as on the framework's platform.
class TRejectFirstStyle : public QProxyStyle {
  public:
    TRejectFirstStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::GnomeLayout;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

bool AskAbortRetry(QWidget* parent, const QString& text) {
    if (TerminationRequested()) {
        WriteEndingLine(text);
        return true;
    }
    TRejectFirstStyle buttonOrder;  // outlives the box
    TAbortRetryBox box(QMessageBox::Warning, BoxTitle(kWarningTitle), text,
                       QMessageBox::Abort | QMessageBox::Retry, parent);
    Prepare(box, QMessageBox::Warning, kWarningTitle);
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        buttons->setStyle(&buttonOrder);
    box.setDefaultButton(QMessageBox::Retry);
    box.setEscapeButton(box.button(QMessageBox::Retry));
    const TOpenBox open(box);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Abort);
}

void CloseOpenBoxesAsAbort() {
    // The innermost first; each click ends that box's own wait.
    const std::vector<QPointer<QMessageBox>> boxes = OpenBoxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        QMessageBox* box = *it;
        if (!box)
            continue;
        QAbstractButton* button = box->button(QMessageBox::Abort);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (button)
            button->click();
    }
}
