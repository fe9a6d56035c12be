#include "platform/ui/StdCtrls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// OnEnter is raised when the focus moves to a control within the window, not
// when the window itself is activated again or a popup closes.
bool IsRealFocusIn(const QFocusEvent* event) {
    return event->reason() != Qt::PopupFocusReason &&
           event->reason() != Qt::ActiveWindowFocusReason;
}

// The character a key press types, 0 for none; Enter is 13.
char16_t TypedChar(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return kEnterChar;
    const QString text = event->text();
    return text.size() == 1 ? char16_t(text.at(0).unicode()) : char16_t(0);
}

// Runs OnKeyPress for a typed character; true when the handler consumed it.
bool KeyPressConsumed(const TKeyPressEvent& handler, QObject* sender, QKeyEvent* event) {
    char16_t key = TypedChar(event);
    if (!handler || key == 0)
        return false;
    handler(sender, key);
    return key == 0;
}

}  // namespace

int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Down:
            return VK_DOWN;
        default:
            return 0;
    }
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    resize(fontMetrics().horizontalAdvance(caption), height());
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void TStaticText::SetCaption(const QString& caption) {
    caption_ = caption;
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(shown);
}

TBevel::TBevel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { RaiseEvent(OnClick, this); });
}

void TButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    if (IsRealFocusIn(event))
        RaiseEvent(OnEnter, this);
}

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QRadioButton::toggled, this, &TRadioButton::Toggled);
}

void TRadioButton::SetChecked(bool on) {
    if (on) {
        setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked member of an exclusive group.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void TRadioButton::Toggled(bool checked) {
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    if (checked)
        RaiseEvent(OnClick, this);
}

void TRadioButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    if (IsRealFocusIn(event))
        RaiseEvent(OnEnter, this);
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (IsRealFocusIn(event))
        RaiseEvent(OnEnter, this);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    int key = VirtualKeyOf(event->key());
    if (OnKeyDown && key != 0) {
        OnKeyDown(this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (KeyPressConsumed(OnKeyPress, this, event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void TComboBox::SetItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
  public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
    }

  private:
    int height_;
};

}  // namespace

void TComboBox::SetItemHeight(int height) {
    setItemDelegate(new FixedHeightDelegate(height, this));
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    RaiseEvent(OnCloseUp, this);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (IsRealFocusIn(event))
        RaiseEvent(OnEnter, this);
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    if (KeyPressConsumed(OnKeyPress, this, event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
