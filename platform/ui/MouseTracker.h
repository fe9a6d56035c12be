#pragma once
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/ui/Events.h"

class QApplication;

// The framework's mouse-enter and mouse-leave notifications.
enum class TMouseNotification { MouseEnter, MouseLeave };

// A control that handles the notifications itself. Its handler decides whether
// and when the standard handling (PassMouseNotification) runs.
class TMouseNotifiable {
  public:
    // source: the child that passed the notification on, nullptr when the
    // tracker sent it to this control directly.
    virtual void MouseNotification(TMouseNotification notification, QWidget* source) = 0;

  protected:
    ~TMouseNotifiable() = default;
};

// When a hover-aware control hands a notification on to its parent (the
// standard handling), relative to raising its own event:
//   PassFirst  the parent is told, then the event is raised (TRadioButton2,
//              TBevel2, TComboBox2);
//   PassAfter  the event is raised, then the parent is told (TColorBtn);
//   Never      the event is raised and the parent is not told (TPanel2, TEdit2).
// So the pointer moving from a row's panel onto a control in it gives: the
// panel's OnMouseLeave, then for a radio button the panel's OnMouseEnter and the
// button's, for a colour button the button's OnMouseEnter and the panel's, for
// an edit box only the box's OnMouseEnter; a plain label passes its enter on, so
// the panel raises OnMouseEnter again. Leaving back reverses each sequence.
enum class TPassOn { PassFirst, PassAfter, Never };

// The OnMouseEnter and OnMouseLeave events of the hover-aware controls, raised
// for the tracker's notifications (Sender: the control itself, also when a child
// passed the notification on), with the pass-on policy of the control's class.
class THoverEvents : public TMouseNotifiable {
  public:
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

  protected:
    THoverEvents(QWidget* control, TPassOn passOn) : control_(control), passOn_(passOn) {}
    ~THoverEvents() = default;
    void MouseNotification(TMouseNotification notification, QWidget* source) override;
    // The event for a notification, raised with the control as Sender.
    void RaiseMouseEvent(TMouseNotification notification);

  private:
    QWidget* control_;
    TPassOn passOn_;
};

// Delivers a notification to a control: to its own handler if it has one, else
// the standard handling.
void SendMouseNotification(QWidget* control, TMouseNotification notification,
                           QWidget* source = nullptr);

// The standard handling: the notification goes on to the control's parent with
// the control as its source. A top-level window passes nothing on.
void PassMouseNotification(QWidget* control, TMouseNotification notification);

// Tracks the control under the pointer for the whole application. Whenever it
// changes, the control the pointer left gets "mouse leave" and then the control
// it is now over gets "mouse enter". While a mouse button is held on a control
// (the mouse capture), only that control counts as under the pointer.
//
// It follows the real pointer through the application's mouse events and looks
// again whenever the application becomes idle after widgets were shown, hidden,
// moved or resized. A modal window (a message box, a dialog) closing is no
// entering: the control then under the pointer is taken as the current one
// without being told, so that what a command showed stays until the pointer
// moves to another control. Tests may drive it with PointerAt and PointerOver.
class TMouseTracker : public QObject {
    Q_OBJECT
  public:
    // Creates the one tracker of the application; a second call does nothing.
    static void Install(QApplication& app);
    // The tracker, or nullptr before Install.
    static TMouseTracker* Instance();
    ~TMouseTracker() override;

    // The control that was last told the pointer entered it, nullptr for none.
    QWidget* Control() const { return control_; }

    // The pointer is now at a global position: look up the control there.
    void PointerAt(const QPoint& globalPos);
    // The pointer is now over this control (nullptr: over none of ours), whatever
    // lies where it really is, until the next real pointer event.
    void PointerOver(QWidget* control);
    // Looks the control up again from the pointer's last known place.
    void Update();
    // The control under the pointer counts as entered anew: it is told the
    // pointer left it (if it was told it entered), then that it entered.
    void EnterAgain();

    // The control at a global position: the widget there, a part of a composite
    // standard control (the edit field of a combo box) counting as the control.
    static QWidget* ControlAt(const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit TMouseTracker(QObject* parent);

    QWidget* Target() const;
    void Deliver(QWidget* target);
    // Takes the control under the pointer as the current one without telling it.
    void Adopt();
    void TrackButtons(QWidget* receiver, const QEvent* event);
    void OnIdle();

    QPointer<QWidget> control_;
    QPointer<QWidget> capture_;
    // Where the pointer is: at pointerPos_ when pointerKnown_, else over pointerControl_.
    bool pointerKnown_ = false;
    QPoint pointerPos_;
    QPointer<QWidget> pointerControl_;
    // The last mouse event looked at, to skip its copies passed on to parents.
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTimestamp_ = 0;
    bool layoutChanged_ = false;
    QTimer idle_;
    bool delivering_ = false;
    bool again_ = false;
};
