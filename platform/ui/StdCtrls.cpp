#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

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
    // A key that yields several UTF-16 units, such as a character outside the basic plane, counts
    // as no character, so OnKeyPress is not asked about it.
    return text.size() == 1 ? char16_t(text.at(0).unicode()) : char16_t(0);
}

// Runs OnKeyPress for a typed character; true when the handler consumed it.
bool KeyPressConsumed(const TKeyPressEvent& handler, QObject* sender, QKeyEvent* event) {
    char16_t key = TypedChar(event);
    // Key 0 must leave here as not consumed: 0 is also the handler's answer for "consumed", and
    // arrow or function keys would otherwise be swallowed.
    if (!handler || key == 0)
        return false;
    handler(sender, key);
    // Only 0 has an effect. A handler that puts another character in key does not change what is
    // typed, as the callers pass the original event on.
    return key == 0;
}

// The stretches tried in turn. Hinted 12-pixel glyphs change width only at
// whole pixels of the horizontal size (95 % is 11 pixels, 87 % 10, ...): finer
// steps would only make more font engines. A caption still too wide at the last
// is cut off.
constexpr int kStretchLadder[] = {95, 87, 79, 70, 62, 54};

int WidestLine(const QFont& font, const QStringList& lines) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Fitting starts from the parent's font, not the control's own, which may already be condensed by
// an earlier fit; starting there, a caption could not grow back to full width.
QFont InheritedFont(const QWidget* control) {
    return control->parentWidget() ? control->parentWidget()->font() : QApplication::font();
}

// Gives a control a fitted font; a font that stays as it is is not set again,
// which would lay the control out anew.
void SetFittedFont(QWidget* control, const QFont& fitted, const QFont& inherited) {
    if (fitted == inherited) {
        // An empty font takes everything from the parent again.
        if (control->testAttribute(Qt::WA_SetFont))
            control->setFont(QFont());
    } else if (control->font() != fitted || !control->testAttribute(Qt::WA_SetFont)) {
        control->setFont(fitted);
    }
}

// Gives a control the font it inherits, condensed where the lines do not fit;
// last is the control's own fit, worked out again only when its terms change.
void FitControlFont(QWidget* control, const QStringList& lines, int room, TFittedFont& last) {
    const QFont inherited = InheritedFont(control);
    if (lines != last.lines || room != last.room || inherited != last.base)
        last = {lines, room, inherited, FittingFont(inherited, lines, room)};
    SetFittedFont(control, last.font, inherited);
}

// The text panel shows the same few texts again and again.
constexpr qsizetype kMaxRememberedFits = 64;

}  // namespace

// Returns the font unchanged if the widest line fits, else the first stretch of the ladder that
// does. If widths scaled exactly, a 110-pixel line in a room of 100 would fail at 95 (104.5) and
// fit at 87 (95.7). The fit is measured at each step because real glyph widths do not scale
// evenly.
QFont FittingFont(const QFont& font, const QStringList& lines, int room) {
    if (WidestLine(font, lines) <= room)
        return font;
    QFont condensed = font;
    for (int stretch : kStretchLadder) {
        // The stretch is absolute, so each step replaces the one before instead of adding to it.
        condensed.setStretch(stretch);
        if (WidestLine(condensed, lines) <= room)
            break;
    }
    return condensed;
}

// Returns 0 for a key without a mapping; TEdit then does not raise OnKeyDown for it.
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
    // The text goes in first, since the fitting reads it back from the label.
    setText(caption);
    FitCaption();
}

void TLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    FitCaption();
}

void TLabel::FitCaption() {
    FitControlFont(this, {text()}, contentsRect().width(), fit_);
    const bool tall = fontMetrics().height() > contentsRect().height();
    setAlignment(Qt::AlignLeft | (tall ? Qt::AlignBottom : Qt::AlignTop));
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Captions are shown literally, even if they contain something that looks like markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // The text starts right inside the border, as on the framework's panel.
    setIndent(0);
}

QStringList TStaticText::Lines() const {
    // Only CR LF separates lines. An empty caption gives one empty line, not an empty list.
    return caption_.split(QStringLiteral("\r\n"));
}

void TStaticText::SetCaption(const QString& caption) {
    caption_ = caption;
    // Fitting uses caption_ and not the label's text, so it can run first and the new text arrives
    // with its font already in place.
    FitCaption();
    setText(Lines().join(QLatin1Char('\n')));
}

void TStaticText::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    FitCaption();
}

void TStaticText::FitCaption() {
    const QFont inherited = InheritedFont(this);
    const int room = contentsRect().width();
    // Remembered fits hold for one width and one inherited font only, so a change of either drops
    // them all. With 64 fits stored the next call also starts afresh, even for a known caption,
    // which bounds the table at 64.
    if (room != fitRoom_ || inherited != fitBase_ || fits_.size() >= kMaxRememberedFits) {
        fits_.clear();
        fitRoom_ = room;
        fitBase_ = inherited;
    }
    auto fit = fits_.constFind(caption_);
    if (fit == fits_.constEnd())
        fit = fits_.insert(caption_, FittingFont(inherited, Lines(), room));
    SetFittedFont(this, *fit, inherited);
}

TBevel::TBevel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The bevel receives mouse events itself instead of letting them through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // In a dialog, Qt would otherwise let Enter click the button as an auto-default one.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { RaiseEvent(OnClick, this); });
}

void TButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    if (IsRealFocusIn(event))
        RaiseEvent(OnEnter, this);
}

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    // An unchecked button is no Tab stop; Toggled makes the button one while it is checked, so Tab
    // enters a group at its checked button.
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QRadioButton::toggled, this, &TRadioButton::Toggled);
}

void TRadioButton::SetCaption(const QString& caption) {
    setText(caption);
    FitCaption();
}

void TRadioButton::resizeEvent(QResizeEvent* event) {
    QRadioButton::resizeEvent(event);
    FitCaption();
}

void TRadioButton::FitCaption() {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    FitControlFont(this, {text()}, room.width(), fit_);
}

void TRadioButton::SetChecked(bool on) {
    if (on) {
        setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked member of an exclusive group.
    const bool exclusive = autoExclusive();
    // With exclusivity off for a moment the button can be unchecked, which may leave its group
    // with none checked. The former setting is put back afterwards.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

// Runs for a change by code as well as by the user, so SetChecked(true) on an unchecked button
// raises OnClick too. Unchecking raises nothing.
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

void TRadioButton::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        default:
            QRadioButton::keyPressEvent(event);
            return;
    }
    // Accepted before the group is examined, so an arrow key goes no further even when there is no
    // other button to move to.
    event->accept();
    // The group in the order its buttons were made, which is their order in the row.
    QList<TRadioButton*> group;
    // This button is listed even if disabled or hidden, so that its position can be found; the
    // others must be usable. Without a parent the list stays empty and the key does nothing.
    if (QWidget* parent = parentWidget())
        for (TRadioButton* b : parent->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly))
            if (b == this || (b->isEnabled() && b->isVisibleTo(parent)))
                group << b;
    const qsizetype here = group.indexOf(this);
    if (here < 0 || group.size() < 2)
        return;
    // Adding the size keeps the sum from going negative. Of three buttons, Up on the first gives
    // (0 - 1 + 3) % 3 = 2, the last, and Down on the last gives (2 + 1 + 3) % 3 = 0.
    TRadioButton* target = group.at((here + step + group.size()) % group.size());
    target->setFocus(Qt::OtherFocusReason);
    target->SetChecked(true);
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
        case Qt::MouseFocusReason:
            // Selecting here would be undone by the press that follows, so the decision is left to
            // mousePressEvent.
            focusByClick_ = true;
            break;
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
            break;  // the focus comes back: the selection stays as it was
        default:
            selectAll();
            break;
    }
    if (IsRealFocusIn(event))
        RaiseEvent(OnEnter, this);
}

// Tells whether x lies between the caret's places before the first and after the last character:
// with those at 4 and 60, 30 is on the text and 80 is not. In an empty field both coincide and the
// answer is false. Measuring moves the cursor, which drops a selection; only the caret position is
// restored.
bool TEdit::OnText(int x) {
    const int caret = cursorPosition();
    setCursorPosition(0);
    const int first = cursorRect().center().x();
    setCursorPosition(int(text().size()));
    const int last = cursorRect().center().x();
    setCursorPosition(caret);
    return first < last && x >= first && x <= last;
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    // Read and cleared in one go, so only the first press after the focusing click can select
    // everything, whichever button it is.
    const bool focusedByThisClick = std::exchange(focusByClick_, false);
    // Must come before Qt handles the press: the caret put back here is the old one, and the press
    // then sets the new one.
    const bool onText = OnText(int(event->position().x()));
    QLineEdit::mousePressEvent(event);
    // A left click beside the text that brought the focus selects all; a click on the text keeps
    // the caret where it landed.
    if (focusedByThisClick && event->button() == Qt::LeftButton && !onText)
        selectAll();
}

// OnKeyDown comes first, and only for keys VirtualKeyOf knows. If it sets the key to 0, neither
// OnKeyPress nor the field gets the press.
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
    // Text typed by the user is not added to the items when Enter is pressed.
    setInsertPolicy(QComboBox::NoInsert);
}

void TComboBox::SetItemIndex(int index) {
    // An index outside the list selects nothing: with 3 items, 5 becomes -1.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

namespace {

// Gives rows one fixed height while their width still follows the content.
class TFixedHeightDelegate : public QStyledItemDelegate {
  public:
    TFixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
    }

  private:
    int height_;
};

}  // namespace

void TComboBox::SetItemHeight(int height) {
    // The combo box is the delegate's parent and so deletes it at the latest when it is destroyed
    // itself.
    setItemDelegate(new TFixedHeightDelegate(height, this));
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Raised after the list has closed, whether or not an item was picked.
    RaiseEvent(OnCloseUp, this);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (IsRealFocusIn(event))
        RaiseEvent(OnEnter, this);
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the drop-down list keeps the field's text as it is.
    if (event->reason() != Qt::PopupFocusReason)
        CommitTypedText();
}

// Settles the field on an item once the focus leaves. White space and case are ignored and the
// first match wins, so "100ml" typed for an item "100 ML" selects it and takes its spelling.
void TComboBox::CommitTypedText() {
    if (!isEditable())
        return;
    auto bare = [](const QString& text) {
        QString kept;
        for (QChar c : text)
            if (!c.isSpace())
                kept += c;
        return kept;
    };
    const QString typed = bare(currentText());
    for (int i = 0; i < count(); ++i) {
        if (bare(itemText(i)).compare(typed, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            setEditText(itemText(i));
            return;
        }
    }
    // Without a match the typed text is discarded for the current item's, or for an empty field
    // when no item is current.
    setEditText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    if (KeyPressConsumed(OnKeyPress, this, event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
