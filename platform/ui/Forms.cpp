#include "platform/ui/Forms.h"

#include <QApplication>

#include "platform/ui/MouseTracker.h"

TForm::TForm(QWidget* parent) : QWidget(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            tabFrom_ = nullptr;
    });
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        // A focus move that raises the control's enter handler.
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        focusNextPrevChild(true);
        // The pointer may rest on a control since before the window was shown.
        if (TMouseTracker* tracker = TMouseTracker::Instance())
            tracker->EnterAgain();
    }
    return handled;
}

bool TForm::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    // Qt asks this while it disables the focused control, to move the focus on;
    // refusing makes it clear the focus instead.
    if (focused && !focused->isEnabled()) {
        tabFrom_ = focused;
        return false;
    }
    if (!focused && tabFrom_ && tabFrom_->window() == this) {
        QWidget* target = TabStopAfter(tabFrom_, next);
        tabFrom_ = nullptr;
        if (target) {
            target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

QWidget* TForm::TabStopAfter(QWidget* from, bool next) const {
    auto step = [next](QWidget* w) {
        return next ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    for (QWidget* w = step(from); w && w != from; w = step(w)) {
        const bool tabStop = (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        if (w != this && w->window() == this && tabStop && w->isEnabled() && w->isVisibleTo(this) &&
            !w->focusProxy())
            return w;
    }
    return nullptr;
}

void SetFixedFormSize(QWidget& form, int width, int height) {
#ifdef _WIN32
    form.setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
#endif
    form.setFixedSize(width, height);
}
