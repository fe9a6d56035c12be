#include "platform/ui/MouseTracker.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/ui/Application.h"

namespace {

TMouseTracker*& TheTracker() {
    static TMouseTracker* tracker = nullptr;
    return tracker;
}

// A handler may move the pointer's control again while it runs (a nested event
// loop, a test driving the tracker); beyond this many lookups in one go the
// rest is left to the next idle time.
constexpr int kMaxLookupsPerUpdate = 4;

// The edit field and buttons of a combo box or spin box are parts of that
// control, not controls of their own.
QWidget* OwningControl(QWidget* widget) {
    QWidget* control = widget;
    for (QWidget* part = widget; part && !part->isWindow(); part = part->parentWidget()) {
        QWidget* parent = part->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
            control = parent;
    }
    return control;
}

bool IsMouseButtonEvent(QEvent::Type type) {
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

// Events after which another control may lie under a pointer that did not move.
bool MayMoveControls(QEvent::Type type) {
    switch (type) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
        case QEvent::ChildRemoved:
            return true;
        default:
            return false;
    }
}

// Clears a flag when the scope ends, also when a handler throws.
class TFlagScope {
  public:
    explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

void THoverEvents::RaiseMouseEvent(TMouseNotification notification) {
    RaiseEvent(notification == TMouseNotification::MouseEnter ? OnMouseEnter : OnMouseLeave,
               control_);
}

void THoverEvents::MouseNotification(TMouseNotification notification, QWidget* /*source*/) {
    if (passOn_ == TPassOn::PassFirst)
        PassMouseNotification(control_, notification);
    RaiseMouseEvent(notification);
    if (passOn_ == TPassOn::PassAfter)
        PassMouseNotification(control_, notification);
}

void SendMouseNotification(QWidget* control, TMouseNotification notification, QWidget* source) {
    if (!control)
        return;
    if (auto* handler = dynamic_cast<TMouseNotifiable*>(control))
        handler->MouseNotification(notification, source);
    else
        PassMouseNotification(control, notification);
}

void PassMouseNotification(QWidget* control, TMouseNotification notification) {
    if (!control || control->isWindow())
        return;
    SendMouseNotification(control->parentWidget(), notification, control);
}

void TMouseTracker::Install(QApplication& app) {
    if (!TheTracker())
        TheTracker() = new TMouseTracker(&app);
}

TMouseTracker* TMouseTracker::Instance() {
    return TheTracker();
}

TMouseTracker::TMouseTracker(QObject* parent) : QObject(parent) {
    parent->installEventFilter(this);
    // A zero timer fires once the events waiting now have been handled.
    idle_.setSingleShot(true);
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &TMouseTracker::OnIdle);
}

TMouseTracker::~TMouseTracker() {
    if (TheTracker() == this)
        TheTracker() = nullptr;
}

void TMouseTracker::PointerAt(const QPoint& globalPos) {
    pointerKnown_ = true;
    pointerPos_ = globalPos;
    Update();
}

void TMouseTracker::PointerOver(QWidget* control) {
    pointerKnown_ = false;
    pointerControl_ = control;
    Update();
}

QWidget* TMouseTracker::ControlAt(const QPoint& globalPos) {
    QWidget* widget = QApplication::widgetAt(globalPos);
    return widget ? OwningControl(widget) : nullptr;
}

QWidget* TMouseTracker::Target() const {
    if (capture_ && capture_->isVisible())
        return capture_;
    return pointerKnown_ ? ControlAt(pointerPos_) : pointerControl_.data();
}

void TMouseTracker::Update() {
    if (delivering_) {
        again_ = true;
        return;
    }
    layoutChanged_ = false;
    for (int lookup = 0; lookup < kMaxLookupsPerUpdate; ++lookup) {
        again_ = false;
        QWidget* target = Target();
        if (target == control_)
            return;
        Deliver(target);
        if (!again_)
            return;
    }
}

void TMouseTracker::EnterAgain() {
    if (delivering_) {
        again_ = true;
        return;
    }
    pointerKnown_ = true;
    pointerPos_ = QCursor::pos();
    Deliver(Target());
}

void TMouseTracker::Adopt() {
    QWidget* target = Target();
    if (target == control_ || delivering_)
        return;
    const QPointer<QWidget> left = control_;
    control_ = target;
    TFlagScope delivering(delivering_);
    if (left)
        RunGuarded([&] { SendMouseNotification(left, TMouseNotification::MouseLeave); });
}

void TMouseTracker::Deliver(QWidget* target) {
    // The new control is recorded first: whatever the handlers do, the tracker
    // never tells the same control twice.
    const QPointer<QWidget> left = control_;
    const QPointer<QWidget> entered = target;
    control_ = target;
    TFlagScope delivering(delivering_);
    if (left)
        RunGuarded([&] { SendMouseNotification(left, TMouseNotification::MouseLeave); });
    if (entered)
        RunGuarded([&] { SendMouseNotification(entered, TMouseNotification::MouseEnter); });
}

void TMouseTracker::TrackButtons(QWidget* receiver, const QEvent* event) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!capture_)
                capture_ = OwningControl(receiver);
            break;
        case QEvent::MouseButtonRelease:
            if (mouse->buttons() == Qt::NoButton)
                capture_ = nullptr;
            break;
        default:
            break;
    }
}

void TMouseTracker::OnIdle() {
    if (layoutChanged_)
        Update();
}

bool TMouseTracker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (IsMouseButtonEvent(type)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint globalPos = mouse->globalPosition().toPoint();
        // A mouse event travels on to the parents of a widget that ignores it;
        // the first widget it reaches is the one that counts.
        const bool passedOn = pointerKnown_ && globalPos == pointerPos_ && type == lastType_ &&
                              mouse->timestamp() == lastTimestamp_;
        if (passedOn)
            return false;
        lastType_ = type;
        lastTimestamp_ = mouse->timestamp();
        TrackButtons(widget, event);
        PointerAt(globalPos);
    } else if (type == QEvent::Enter) {
        PointerAt(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
    } else if (type == QEvent::Leave && widget->isWindow()) {
        // The pointer left one of our windows, perhaps for another one of them.
        PointerAt(QCursor::pos());
    } else if (type == QEvent::Hide && widget->isWindow() && widget->isModal()) {
        Adopt();
        layoutChanged_ = false;
    } else if (MayMoveControls(type)) {
        layoutChanged_ = true;
        if (!idle_.isActive())
            idle_.start();
    }
    return false;
}
