#pragma once
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "platform/ui/Colors.h"
#include "platform/ui/Events.h"

// The framework's standard controls on Qt widgets, with the events the window binds.

// Virtual key codes as the key handlers see them.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_UP = 0x26;
constexpr int VK_DOWN = 0x28;
constexpr char16_t kEnterChar = 13;

// OnKeyDown: the handler may set key to 0 to consume it.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// OnKeyPress: the typed character; 0 consumes it.
using TKeyPressEvent = std::function<void(QObject* Sender, char16_t& Key)>;

// The virtual key code of a Qt key, or 0 for keys the program does not name.
int VirtualKeyOf(int qtKey);

// The font, condensed horizontally (font stretch) just enough for the widest of
// the lines to take at most room pixels; the font itself when they fit.
QFont FittingFont(const QFont& font, const QStringList& lines, int room);

// The font last worked out for a control's lines, kept while the lines, the
// room and the inherited font stay the same: a control is fitted again on every
// resize, and Qt sends the first one only when the window is shown.
struct TFittedFont {
    QStringList lines;
    int room = -1;
    QFont base;
    QFont font;
};

// A label keeps the size it is given. A caption wider than that is condensed;
// one whose line is taller than the label sits on its bottom edge, so that only
// the empty space above the letters is lost, never their descenders.
class TLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLabel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    void SetColor(TColor color) { SetWidgetColor(this, color); }
    TColor Color() const { return WidgetColor(this); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitCaption();
    TFittedFont fit_;
};

// A text panel whose caption may hold CR LF line breaks. Each line of a caption
// keeps to one line of the panel: a line wider than the panel is condensed.
class TStaticText : public QLabel {
    Q_OBJECT
  public:
    explicit TStaticText(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QStringList Lines() const;
    void FitCaption();
    QString caption_;
    // The fonts worked out for the captions shown so far, for this room and font.
    QHash<QString, QFont> fits_;
    int fitRoom_ = -1;
    QFont fitBase_;
};

class TBevel : public QFrame {
    Q_OBJECT
  public:
    explicit TBevel(QWidget* parent = nullptr);
};

class TPanel : public QFrame {
    Q_OBJECT
  public:
    explicit TPanel(QWidget* parent = nullptr);
    void SetColor(TColor color) { SetWidgetColor(this, color); }
    TColor Color() const { return WidgetColor(this); }
};

class TButton : public QPushButton {
    Q_OBJECT
  public:
    explicit TButton(QWidget* parent = nullptr);
    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

// Checking a button from code unchecks its siblings; unchecking works too. Only
// the checked button of a group is a tab stop. OnClick is raised whenever the
// button goes from unchecked to checked, whoever checked it. The arrow keys move
// to the previous (Up, Left) or next (Down, Right) button of the group, the
// buttons of one parent, wrapping around, and check it. A caption wider than
// the room beside the check mark is condensed.
class TRadioButton : public QRadioButton {
    Q_OBJECT
  public:
    explicit TRadioButton(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    void SetChecked(bool on);
    void SetColor(TColor color) { SetWidgetColor(this, color); }
    TColor Color() const { return WidgetColor(this); }
    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Toggled(bool checked);
    void FitCaption();
    TFittedFont fit_;
};

// Getting the focus selects the whole text, unless a click on the text placed
// the caret.
class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TEdit(QWidget* parent = nullptr);
    TNotifyEvent OnEnter;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Whether x (in the box) lies on the text, between its first and last character.
    bool OnText(int x);
    // The focus came with a click, which decides about the selection.
    bool focusByClick_ = false;
};

// A drop-down list with an edit field. Text typed into the field that names an
// item (case and blanks ignored) selects that item when the box loses the focus
// or CommitTypedText is called; other text gives way to the selected item's.
class TComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TComboBox(QWidget* parent = nullptr);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    // The height of the drop-down list's items, in pixels.
    void SetItemHeight(int height);
    void CommitTypedText();
    TNotifyEvent OnEnter;
    TNotifyEvent OnCloseUp;
    TKeyPressEvent OnKeyPress;
    void hidePopup() override;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
