#pragma once
#include <QComboBox>
#include <QFrame>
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

// A label sizes itself to its caption's width, keeping its height.
class TLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLabel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    void SetColor(TColor color) { SetWidgetColor(this, color); }
    TColor Color() const { return WidgetColor(this); }
};

// A text panel whose caption may hold CR LF line breaks.
class TStaticText : public QLabel {
    Q_OBJECT
  public:
    explicit TStaticText(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }

  private:
    QString caption_;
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
// button goes from unchecked to checked, whoever checked it.
class TRadioButton : public QRadioButton {
    Q_OBJECT
  public:
    explicit TRadioButton(QWidget* parent = nullptr);
    void SetChecked(bool on);
    void SetColor(TColor color) { SetWidgetColor(this, color); }
    TColor Color() const { return WidgetColor(this); }
    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void Toggled(bool checked);
};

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
};

// A drop-down list with an edit field.
class TComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TComboBox(QWidget* parent = nullptr);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    // The height of the drop-down list's items, in pixels.
    void SetItemHeight(int height);
    TNotifyEvent OnEnter;
    TNotifyEvent OnCloseUp;
    TKeyPressEvent OnKeyPress;
    void hidePopup() override;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
