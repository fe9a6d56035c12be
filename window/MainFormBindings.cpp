// The handlers the window description binds, one line a control group.
#include "window/MainFormBindings.h"

#include <QStringList>
#include <set>

#include "platform/ui/Application.h"
#include "platform/ui/MouseTracker.h"
#include "window/MainForm.h"

namespace {

using KeyDownHandler = void (TForm1::*)(QObject*, int&, Qt::KeyboardModifiers);
using KeyPressHandler = void (TForm1::*)(QObject*, char16_t&);
using Ev = TEventKind;

// clang-format off
const THandlerRow kBindings[] = {
    // Parameter area.
    {"StretchPanel",                                 Ev::OnMouseEnter, &TForm1::StretchButton1MouseEnter},
    {"StretchButton1 StretchButton2 StretchButton3", Ev::OnClick,      &TForm1::StretchButton1Click},
    {"StretchButton1 StretchButton2 StretchButton3", Ev::OnEnter,      &TForm1::StretchButton1Enter},
    {"StretchButton1 StretchButton2 StretchButton3", Ev::OnMouseEnter, &TForm1::StretchButton1MouseEnter},
    {"SpeedPanel",                                   Ev::OnMouseEnter, &TForm1::SpeedButton1MouseEnter},
    {"SpeedButton1 SpeedButton2 SpeedButton3",       Ev::OnClick,      &TForm1::SpeedButton1Click},
    {"SpeedButton1 SpeedButton2 SpeedButton3",       Ev::OnEnter,      &TForm1::SpeedButton1Enter},
    {"SpeedButton1 SpeedButton2 SpeedButton3",       Ev::OnMouseEnter, &TForm1::SpeedButton1MouseEnter},
    {"PunchPanel PunchDec PunchEdit PunchInc",       Ev::OnMouseEnter, &TForm1::PunchEditMouseEnter},
    {"PunchDec",                                     Ev::OnClick,      &TForm1::PunchDecClick},
    {"PunchInc",                                     Ev::OnClick,      &TForm1::PunchIncClick},
    {"PunchEdit",                                    Ev::OnEnter,      &TForm1::PunchEditEnter},
    {"PunchEdit",                                    Ev::OnMouseLeave, &TForm1::PunchEditMouseLeave},
    {"DeadBandPanel",                                Ev::OnMouseEnter, &TForm1::DeadBandButton1MouseEnter},
    {"DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5",
                                                     Ev::OnClick,      &TForm1::DeadBandButton1Click},
    {"DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5",
                                                     Ev::OnEnter,      &TForm1::DeadBandButton1Enter},
    {"DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5",
                                                     Ev::OnMouseEnter, &TForm1::DeadBandButton1MouseEnter},
    {"DunpingPanel",                                 Ev::OnMouseEnter, &TForm1::DunpingButton1MouseEnter},
    {"DunpingButton1 DunpingButton2",                Ev::OnClick,      &TForm1::DunpingButton1Click},
    {"DunpingButton1 DunpingButton2",                Ev::OnEnter,      &TForm1::DunpingButton1Enter},
    {"DunpingButton1 DunpingButton2",                Ev::OnMouseEnter, &TForm1::DunpingButton1MouseEnter},
    {"FailSafePanel FailSafeDec FailSafeEdit FailSafeInc", Ev::OnMouseEnter, &TForm1::FailSafeEditMouseEnter},
    {"FailSafeDec",                                  Ev::OnClick,      &TForm1::FailSafeDecClick},
    {"FailSafeInc",                                  Ev::OnClick,      &TForm1::FailSafeIncClick},
    {"FailSafeEdit",                                 Ev::OnEnter,      &TForm1::FailSafeEditEnter},
    {"FailSafeEdit",                                 Ev::OnMouseLeave, &TForm1::FailSafeEditMouseLeave},
    {"LimitPanel LimitDec LimitEdit LimitInc",       Ev::OnMouseEnter, &TForm1::LimitEditMouseEnter},
    {"LimitDec",                                     Ev::OnClick,      &TForm1::LimitDecClick},
    {"LimitInc",                                     Ev::OnClick,      &TForm1::LimitIncClick},
    {"LimitEdit",                                    Ev::OnEnter,      &TForm1::LimitEditEnter},
    {"LimitEdit",                                    Ev::OnMouseLeave, &TForm1::LimitEditMouseLeave},
    // Every other mouse-leave of the window.
    {"StretchPanel StretchButton1 StretchButton2 StretchButton3 "
     "SpeedPanel SpeedButton1 SpeedButton2 SpeedButton3 "
     "PunchPanel PunchDec PunchInc "
     "DeadBandPanel DeadBandButton1 DeadBandButton2 DeadBandButton3 DeadBandButton4 DeadBandButton5 "
     "DunpingPanel DunpingButton1 DunpingButton2 "
     "FailSafePanel FailSafeDec FailSafeInc "
     "LimitPanel LimitDec LimitInc "
     "ReadButton WriteButton AllResetButton ColorBtn11 ColorBtn10 CloseButton "
     "CommPortNumber TargetButton1 TargetButton2",   Ev::OnMouseLeave, &TForm1::StretchButton1MouseLeave},

    // Bottom row.
    {"ReadButton",       Ev::OnClick,      &TForm1::ReadButtonClick},
    {"ReadButton",       Ev::OnMouseEnter, &TForm1::ReadButtonMouseEnter},
    {"WriteButton",      Ev::OnClick,      &TForm1::WriteButtonClick},
    {"WriteButton",      Ev::OnEnter,      &TForm1::WriteButtonEnter},
    {"WriteButton",      Ev::OnMouseEnter, &TForm1::WriteButtonMouseEnter},
    {"AllResetButton",   Ev::OnClick,      &TForm1::AllResetButtonClick},
    {"AllResetButton",   Ev::OnEnter,      &TForm1::AllResetButtonEnter},
    {"AllResetButton",   Ev::OnMouseEnter, &TForm1::AllResetButtonMouseEnter},
    {"ColorBtn11",       Ev::OnClick,      &TForm1::ColorBtn11Click},
    {"ColorBtn11",       Ev::OnEnter,      &TForm1::ColorBtn11Enter},
    {"ColorBtn11",       Ev::OnMouseEnter, &TForm1::ColorBtn11MouseEnter},
    {"ColorBtn10",       Ev::OnClick,      &TForm1::ColorBtn10Click},
    {"ColorBtn10",       Ev::OnEnter,      &TForm1::ColorBtn10Enter},
    {"ColorBtn10",       Ev::OnMouseEnter, &TForm1::ColorBtn10MouseEnter},
    {"CloseButton",      Ev::OnClick,      &TForm1::CloseButtonClick},
    {"CloseButton",      Ev::OnEnter,      &TForm1::CloseButtonEnter},
    {"CloseButton",      Ev::OnMouseEnter, &TForm1::CloseButtonMouseEnter},
    {"CommPortNumber",   Ev::OnCloseUp,    &TForm1::CommPortNumberCloseUp},
    {"CommPortNumber",   Ev::OnEnter,      &TForm1::CommPortNumberEnter},
    {"CommPortNumber",   Ev::OnMouseEnter, &TForm1::CommPortNumberMouseEnter},
    {"TargetButton1 TargetButton2", Ev::OnEnter,      &TForm1::TargetButton1Enter},
    {"TargetButton1 TargetButton2", Ev::OnMouseEnter, &TForm1::TargetButton1MouseEnter},
};

struct KeyBinding {
    const char* control;
    KeyDownHandler keyDown;
    KeyPressHandler keyPress;
};

const KeyBinding kKeyBindings[] = {
    {"PunchEdit",      &TForm1::PunchEditKeyDown,    &TForm1::PunchEditKeyPress},
    {"FailSafeEdit",   &TForm1::FailSafeEditKeyDown, &TForm1::FailSafeEditKeyPress},
    {"LimitEdit",      &TForm1::LimitEditKeyDown,    &TForm1::LimitEditKeyPress},
    {"CommPortNumber", nullptr,                      &TForm1::CommPortNumberKeyPress},
};
// clang-format on

// The event property of a control, or nullptr when its class has none.
TNotifyEvent* EventOf(QObject* control, Ev event) {
    switch (event) {
        case Ev::OnClick:
            if (auto* b = qobject_cast<TButton*>(control))
                return &b->OnClick;
            if (auto* r = qobject_cast<TRadioButton*>(control))
                return &r->OnClick;
            return nullptr;
        case Ev::OnEnter:
            if (auto* b = qobject_cast<TButton*>(control))
                return &b->OnEnter;
            if (auto* r = qobject_cast<TRadioButton*>(control))
                return &r->OnEnter;
            if (auto* e = qobject_cast<TEdit*>(control))
                return &e->OnEnter;
            if (auto* c = qobject_cast<TComboBox*>(control))
                return &c->OnEnter;
            return nullptr;
        case Ev::OnCloseUp:
            if (auto* c = qobject_cast<TComboBox*>(control))
                return &c->OnCloseUp;
            return nullptr;
        case Ev::OnMouseEnter:
        case Ev::OnMouseLeave:
            if (auto* h = dynamic_cast<THoverEvents*>(control))
                return event == Ev::OnMouseEnter ? &h->OnMouseEnter : &h->OnMouseLeave;
            return nullptr;
    }
    return nullptr;
}

// For the messages: the event's name and the classes that have it.
const char* Describe(Ev event) {
    switch (event) {
        case Ev::OnClick:
            return "OnClick (TButton, TRadioButton)";
        case Ev::OnEnter:
            return "OnEnter (TButton, TRadioButton, TEdit, TComboBox)";
        case Ev::OnMouseEnter:
            return "OnMouseEnter (TColorBtn and the hover-aware controls)";
        case Ev::OnMouseLeave:
            return "OnMouseLeave (TColorBtn and the hover-aware controls)";
        case Ev::OnCloseUp:
            return "OnCloseUp (TComboBox)";
    }
    return "?";
}

}  // namespace

std::span<const THandlerRow> HandlerRows() {
    return kBindings;
}

void BindHandlerRows(TForm1& form, std::span<const THandlerRow> rows,
                     std::vector<std::function<void()>>& unbinders) {
    std::set<TNotifyEvent*> bound;
    for (const THandlerRow& row : rows) {
        const QStringList names =
            QString::fromLatin1(row.controls).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (names.isEmpty())
            throw EWiringError(QStringLiteral("handler table: a row of %1 names no control")
                                   .arg(QLatin1String(Describe(row.event)))
                                   .toStdString());
        for (const QString& name : names) {
            QObject* control = form.findChild<QObject*>(name);
            TNotifyEvent* event = EventOf(control, row.event);
            const QString what =
                QStringLiteral("\"%1\" with %2").arg(name, QLatin1String(Describe(row.event)));
            if (!event)
                throw EWiringError(("handler table: no control " + what).toStdString());
            if (!bound.insert(event).second)
                throw EWiringError(("handler table: bound twice: " + what).toStdString());
            *event = [&form, h = row.handler](QObject* sender) {
                RunGuarded([&] { (form.*h)(sender); });
            };
            unbinders.push_back([event] { *event = nullptr; });
        }
    }
}

void TForm1::BindHandlers() {
    BindHandlerRows(*this, HandlerRows(), unbinders_);
    for (const KeyBinding& k : kKeyBindings) {
        if (k.keyDown) {
            auto* edit = RequireControl<TEdit>(*this, k.control);
            edit->OnKeyDown = [this, h = k.keyDown](QObject* s, int& key,
                                                    Qt::KeyboardModifiers shift) {
                RunGuarded([&] { (this->*h)(s, key, shift); });
            };
            edit->OnKeyPress = [this, h = k.keyPress](QObject* s, char16_t& key) {
                RunGuarded([&] { (this->*h)(s, key); });
            };
            unbinders_.push_back([edit] {
                edit->OnKeyDown = nullptr;
                edit->OnKeyPress = nullptr;
            });
        } else {
            auto* combo = RequireControl<TComboBox>(*this, k.control);
            combo->OnKeyPress = [this, h = k.keyPress](QObject* s, char16_t& key) {
                RunGuarded([&] { (this->*h)(s, key); });
            };
            unbinders_.push_back([combo] { combo->OnKeyPress = nullptr; });
        }
    }
}

void TForm1::UnbindHandlers() {
    for (const auto& unbind : unbinders_) unbind();
    unbinders_.clear();
}
