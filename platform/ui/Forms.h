#pragma once
#include <QPointer>
#include <QWidget>

// The framework's form: a top-level window with the framework's keyboard rules.
//  - Disabling the focused control leaves no control focused: the window keeps
//    the keyboard, no other control is entered, and Tab goes on from where the
//    disabled control stands in the tab order.
//  - On the first activation the focus goes to the first control in tab order
//    that takes it, and then the control under a resting pointer counts as
//    entered, as if the pointer had just arrived.
class TForm : public QWidget {
    Q_OBJECT
  public:
    explicit TForm(QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    // The next (or previous) control after from that Tab would focus.
    QWidget* TabStopAfter(QWidget* from, bool next) const;

    // The disabled control the focus was taken from, while no control has it.
    QPointer<QWidget> tabFrom_;
    bool activated_ = false;
};

// Fixes a form at its size: on Windows also without the sizing border and the
// maximize box, as a fixed single window there looks (Qt keeps both for a
// widget of a fixed size). Sizes are Qt's device-independent pixels, so the
// window is its size at every DPI.
void SetFixedFormSize(QWidget& form, int width, int height);
