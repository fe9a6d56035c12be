#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class TForm1;

// The window description does not match the window: a control missing or of
// another class, or a handler row that binds no event or one already bound.
// Raised while the window is made, in every build.
class EWiringError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// The control named so among the window's children, of class T (or derived).
template <class T>
T* RequireControl(const QObject& window, const char* name) {
    QObject* found = window.findChild<QObject*>(QString::fromLatin1(name));
    if (auto* control = qobject_cast<T*>(found))
        return control;
    std::string message = std::string("window description: no ") + T::staticMetaObject.className() +
                          " named \"" + name + "\"";
    if (found)
        message += std::string(" (it is a ") + found->metaObject()->className() + ")";
    throw EWiringError(message);
}

enum class TEventKind { OnClick, OnEnter, OnMouseEnter, OnMouseLeave, OnCloseUp };

// One row of the handler table: the handler for one event of the named controls.
struct THandlerRow {
    const char* controls;  // names separated by blanks
    TEventKind event;
    void (TForm1::*handler)(QObject* Sender);
};

// The window's handler table.
std::span<const THandlerRow> HandlerRows();

// Binds every row: each name must be a control that has the row's event, and no
// event may be bound by two rows; otherwise EWiringError names the control, the
// event and the classes that have it. Each binding leaves an unbinder behind.
void BindHandlerRows(TForm1& form, std::span<const THandlerRow> rows,
                     std::vector<std::function<void()>>& unbinders);
