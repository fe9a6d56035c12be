// The handlers the window description binds, one line a control group.
#include "window/MainFormBindings.h"

#include <QStringList>
#include <set>

#include "platform/ui/Application.h"
#include "platform/ui/MouseTracker.h"
#include "window/MainForm.h"

namespace {

using TKeyDownHandler = void (TForm1::*)(QObject*, int&, Qt::KeyboardModifiers);
using TKeyPressHandler = void (TForm1::*)(QObject*, char16_t&);
using TEv = TEventKind;

// clang-format off
const THandlerRow kBindings[] = {
    // Parameter area.
    {"StretchPanel",                                 TEv::OnMouseEnter, &TForm1::StretchButton1MouseEnter},
    {"StretchButton1 StretchButton2 StretchButton3", TEv::OnClick,      &TForm1::StretchButton1Click},
    {"StretchButton1 StretchButton2 StretchButton3", TEv::OnEnter,      &TForm1::StretchButton1Enter},
    {"StretchButton1 StretchButton2 StretchButton3", TEv::OnMouseEnter, &TForm1::StretchButton1MouseEnter},
    {"SpeedPanel",                                   TEv::OnMouseEnter, &TForm1::SpeedButton1MouseEnter},
    {"SpeedButton1 SpeedButton2 SpeedButton3",       TEv::OnClick,      &TForm1::SpeedButton1Click},
    {"SpeedButton1 SpeedButton2 SpeedButton3",       TEv::OnEnter,      &TForm1::SpeedButton1Enter},
    {"SpeedButton1 SpeedButton2 SpeedButton3",       TEv::OnMouseEnter, &TForm1::SpeedButton1MouseEnter},
    {"PunchPanel PunchDec PunchEdit PunchInc",       TEv::OnMouseEnter, &TForm1::PunchEditMouseEnter},
    {"PunchDec",                                     TEv::OnClick,      &TForm1::PunchDecClick},
    {"PunchInc",                                     TEv::OnClick,      &TForm1::PunchIncClick},
    {"PunchEdit",                                    TEv::OnEnter,      &TForm1::PunchEditEnter},
    {"PunchEdit",                                    TEv::OnMouseLeave, &TForm1::PunchEditMouseLeave},
    {"DeadBandPanel",                                TEv::OnMouseEnter, &TForm1::DeadBandButton1MouseEnter},
    {"DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5",
                                                     TEv::OnClick,      &TForm1::DeadBandButton1Click},
    {"DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5",
                                                     TEv::OnEnter,      &TForm1::DeadBandButton1Enter},
    {"DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5",
                                                     TEv::OnMouseEnter, &TForm1::DeadBandButton1MouseEnter},
    {"DunpingPanel",                                 TEv::OnMouseEnter, &TForm1::DunpingButton1MouseEnter},
    {"DunpingButton1 DunpingButton2",                TEv::OnClick,      &TForm1::DunpingButton1Click},
    {"DunpingButton1 DunpingButton2",                TEv::OnEnter,      &TForm1::DunpingButton1Enter},
    {"DunpingButton1 DunpingButton2",                TEv::OnMouseEnter, &TForm1::DunpingButton1MouseEnter},
    {"FailSafePanel FailSafeDec FailSafeEdit FailSafeInc", TEv::OnMouseEnter, &TForm1::FailSafeEditMouseEnter},
    {"FailSafeDec",                                  TEv::OnClick,      &TForm1::FailSafeDecClick},
    {"FailSafeInc",                                  TEv::OnClick,      &TForm1::FailSafeIncClick},
    {"FailSafeEdit",                                 TEv::OnEnter,      &TForm1::FailSafeEditEnter},
    {"FailSafeEdit",                                 TEv::OnMouseLeave, &TForm1::FailSafeEditMouseLeave},
    {"LimitPanel LimitDec LimitEdit LimitInc",       TEv::OnMouseEnter, &TForm1::LimitEditMouseEnter},
    {"LimitDec",                                     TEv::OnClick,      &TForm1::LimitDecClick},
    {"LimitInc",                                     TEv::OnClick,      &TForm1::LimitIncClick},
    {"LimitEdit",                                    TEv::OnEnter,      &TForm1::LimitEditEnter},
    {"LimitEdit",                                    TEv::OnMouseLeave, &TForm1::LimitEditMouseLeave},
    // Every other mouse-leave of the window.
    {"StretchPanel StretchButton1 StretchButton2 StretchButton3 "
     "SpeedPanel SpeedButton1 SpeedButton2 SpeedButton3 "
     "PunchPanel PunchDec PunchInc "
     "DeadBandPanel DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5 "
     "DunpingPanel DunpingButton1 DunpingButton2 "
     "FailSafePanel FailSafeDec FailSafeInc "
     "LimitPanel LimitDec LimitInc "
     "ReadButton WriteButton AllResetButton ColorBtn11 ColorBtn10 CloseButton "
     "CommPortNumber TargetButton1 TargetButton2",   TEv::OnMouseLeave, &TForm1::StretchButton1MouseLeave},

    // Bottom row.
    {"ReadButton",       TEv::OnClick,      &TForm1::ReadButtonClick},
    {"ReadButton",       TEv::OnMouseEnter, &TForm1::ReadButtonMouseEnter},
    {"WriteButton",      TEv::OnClick,      &TForm1::WriteButtonClick},
    {"WriteButton",      TEv::OnEnter,      &TForm1::WriteButtonEnter},
    {"WriteButton",      TEv::OnMouseEnter, &TForm1::WriteButtonMouseEnter},
    {"AllResetButton",   TEv::OnClick,      &TForm1::AllResetButtonClick},
    {"AllResetButton",   TEv::OnEnter,      &TForm1::AllResetButtonEnter},
    {"AllResetButton",   TEv::OnMouseEnter, &TForm1::AllResetButtonMouseEnter},
    {"ColorBtn11",       TEv::OnClick,      &TForm1::ColorBtn11Click},
    {"ColorBtn11",       TEv::OnEnter,      &TForm1::ColorBtn11Enter},
    {"ColorBtn11",       TEv::OnMouseEnter, &TForm1::ColorBtn11MouseEnter},
    {"ColorBtn10",       TEv::OnClick,      &TForm1::ColorBtn10Click},
    {"ColorBtn10",       TEv::OnEnter,      &TForm1::ColorBtn10Enter},
    {"ColorBtn10",       TEv::OnMouseEnter, &TForm1::ColorBtn10MouseEnter},
    {"CloseButton",      TEv::OnClick,      &TForm1::CloseButtonClick},
    {"CloseButton",      TEv::OnEnter,      &TForm1::CloseButtonEnter},
    {"CloseButton",      TEv::OnMouseEnter, &TForm1::CloseButtonMouseEnter},
    {"CommPortNumber",   TEv::OnCloseUp,    &TForm1::CommPortNumberCloseUp},
    {"CommPortNumber",   TEv::OnEnter,      &TForm1::CommPortNumberEnter},
    {"CommPortNumber",   TEv::OnMouseEnter, &TForm1::CommPortNumberMouseEnter},
    {"TargetButton1 TargetButton2", TEv::OnEnter,      &TForm1::TargetButton1Enter},
    {"TargetButton1 TargetButton2", TEv::OnMouseEnter, &TForm1::TargetButton1MouseEnter},
};

// Key handlers have signatures of their own, so they cannot stand in the notify table. A null
// keyDown marks a combo box, for which only the key press is bound; with a keyDown the control
// must be an edit.
struct TKeyBinding {
    const char* control;
    TKeyDownHandler keyDown;
    TKeyPressHandler keyPress;
};

// Each row is bound by BindHandlers, which picks the control class from whether keyDown is set.
// keyPress is taken as present in both cases.
const TKeyBinding kKeyBindings[] = {
    {"PunchEdit",      &TForm1::PunchEditKeyDown,    &TForm1::PunchEditKeyPress},
    {"FailSafeEdit",   &TForm1::FailSafeEditKeyDown, &TForm1::FailSafeEditKeyPress},
    {"LimitEdit",      &TForm1::LimitEditKeyDown,    &TForm1::LimitEditKeyPress},
    {"CommPortNumber", nullptr,                      &TForm1::CommPortNumberKeyPress},
};
// clang-format on

// The event property of a control, or nullptr when its class has none.
TNotifyEvent* EventOf(QObject* control, TEv event) {
    // Returns the address of the handler slot inside the control, so the result is valid only as
    // long as the control lives. A null control fails each cast and gives nullptr as well, which
    // lets the caller pass on the result of a failed lookup unchecked.
    switch (event) {
        case TEv::OnClick:
            if (auto* b = qobject_cast<TButton*>(control))
                return &b->OnClick;
            if (auto* r = qobject_cast<TRadioButton*>(control))
                return &r->OnClick;
            return nullptr;
        case TEv::OnEnter:
            // The classes are tried in turn because each declares its own OnEnter; there is no
            // common base used here that would give it for all four.
            if (auto* b = qobject_cast<TButton*>(control))
                return &b->OnEnter;
            if (auto* r = qobject_cast<TRadioButton*>(control))
                return &r->OnEnter;
            if (auto* e = qobject_cast<TEdit*>(control))
                return &e->OnEnter;
            if (auto* c = qobject_cast<TComboBox*>(control))
                return &c->OnEnter;
            return nullptr;
        case TEv::OnCloseUp:
            if (auto* c = qobject_cast<TComboBox*>(control))
                return &c->OnCloseUp;
            return nullptr;
        case TEv::OnMouseEnter:
        case TEv::OnMouseLeave:
            // THoverEvents is reached by a dynamic_cast across from QObject, which finds it as a
            // second base of the control's class. Both hover events come from this one object, so
            // the event kind picks the slot.
            if (auto* h = dynamic_cast<THoverEvents*>(control))
                return event == TEv::OnMouseEnter ? &h->OnMouseEnter : &h->OnMouseLeave;
            return nullptr;
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when TEventKind gains a member that is not handled here.
    return nullptr;
}

// For the messages: the event's name and the classes that have it.
const char* Describe(TEv event) {
    // The class lists in these texts repeat the casts in EventOf and must be changed together with
    // them, or the error messages of BindHandlerRows will mislead.
    switch (event) {
        case TEv::OnClick:
            return "OnClick (TButton, TRadioButton)";
        case TEv::OnEnter:
            return "OnEnter (TButton, TRadioButton, TEdit, TComboBox)";
        case TEv::OnMouseEnter:
            return "OnMouseEnter (TColorBtn and the hover-aware controls)";
        case TEv::OnMouseLeave:
            return "OnMouseLeave (TColorBtn and the hover-aware controls)";
        case TEv::OnCloseUp:
            return "OnCloseUp (TComboBox)";
    }
    return "?";
}

}  // namespace

// The span refers to the static table and copies nothing, so it stays valid for the whole run of
// the program.
std::span<const THandlerRow> HandlerRows() {
    return kBindings;
}

// Resolves every name of every row to one handler slot, fills it and records how to empty it
// again. The first mistake in a table throws EWiringError; the slots filled before it stay bound,
// with their entries already in unbinders.
void BindHandlerRows(TForm1& form, std::span<const THandlerRow> rows,
                     std::vector<std::function<void()>>& unbinders) {
    // Holds slot addresses, not names, so one control may appear in several rows with different
    // events: PunchEdit takes OnEnter and OnMouseLeave without a clash, while a second OnEnter row
    // for it would be refused. The set lives for one call, so separate calls do not see each
    // other's slots.
    std::set<TNotifyEvent*> bound;
    for (const THandlerRow& row : rows) {
        // Splits at spaces, so "TargetButton1 TargetButton2" gives two names and two bindings.
        // Where a row joins several string literals, each piece but the last must end in a space,
        // or the last name of one and the first of the next merge into a name that is not found.
        const QStringList names =
            QString::fromLatin1(row.controls).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Without this test a row with an empty list would pass through the loop below and bind
        // nothing, unnoticed.
        if (names.isEmpty())
            throw EWiringError(QStringLiteral("handler table: a row of %1 names no control")
                                   .arg(QLatin1String(Describe(row.event)))
                                   .toStdString());
        for (const QString& name : names) {
            // findChild searches the whole tree below the form, so controls inside the panels are
            // found too. It gives a null pointer for an unknown name.
            QObject* control = form.findChild<QObject*>(name);
            TNotifyEvent* event = EventOf(control, row.event);
            const QString what =
                QStringLiteral("\"%1\" with %2").arg(name, QLatin1String(Describe(row.event)));
            // One test covers two mistakes: a name that does not exist, and a control whose class
            // lacks the event. The message therefore names the control, the event and the classes
            // that offer it.
            if (!event)
                throw EWiringError(("handler table: no control " + what).toStdString());
            // insert reports false when the address is already in the set. Without the check the
            // later row would silently replace the handler of the earlier one.
            if (!bound.insert(event).second)
                throw EWiringError(("handler table: bound twice: " + what).toStdString());
            *event = [&form, h = row.handler](QObject* sender) {
                // The member pointer is copied into the lambda, but the form is held by reference,
                // so the slot must be emptied before the form is gone. The call goes through
                // RunGuarded like the other handlers bound in this table and in BindHandlers.
                RunGuarded([&] { (form.*h)(sender); });
            };
            // Captures the bare slot address, so it must run while the control still exists.
            unbinders.push_back([event] { *event = nullptr; });
        }
    }
}

// Needs the controls, so it runs after CreateControls. The notify events come from the shared
// table; the key events are added here, and both kinds put their undo steps into unbinders_.
void TForm1::BindHandlers() {
    BindHandlerRows(*this, HandlerRows(), unbinders_);
    for (const TKeyBinding& k : kKeyBindings) {
        if (k.keyDown) {
            // RequireControl checks name and class together, so a table row with a keyDown that
            // names something other than an edit stops here.
            auto* edit = RequireControl<TEdit>(*this, k.control);
            // The key travels by reference through the lambda to the handler, so a change the
            // handler makes reaches the control that raised the event. Taking it by value would
            // lose that.
            edit->OnKeyDown = [this, h = k.keyDown](QObject* s, int& key,
                                                    Qt::KeyboardModifiers shift) {
                RunGuarded([&] { (this->*h)(s, key, shift); });
            };
            edit->OnKeyPress = [this, h = k.keyPress](QObject* s, char16_t& key) {
                RunGuarded([&] { (this->*h)(s, key); });
            };
            // One entry empties both slots of the edit, as they are set together.
            unbinders_.push_back([edit] {
                edit->OnKeyDown = nullptr;
                edit->OnKeyPress = nullptr;
            });
        } else {
            // Only the press slot is set for the combo box, so only that one is cleared again.
            auto* combo = RequireControl<TComboBox>(*this, k.control);
            combo->OnKeyPress = [this, h = k.keyPress](QObject* s, char16_t& key) {
                RunGuarded([&] { (this->*h)(s, key); });
            };
            unbinders_.push_back([combo] { combo->OnKeyPress = nullptr; });
        }
    }
}

// The destructor calls this after FormDestroy, before the controls are deleted.
void TForm1::UnbindHandlers() {
    for (const auto& unbind : unbinders_) unbind();
    // Drops the pointers into the controls, so a second call has nothing to run and cannot write
    // to a deleted control.
    unbinders_.clear();
}
