// The handlers the window description binds, one line a control group.
#include <QString>
#include <QStringList>

#include "controls/Bevel2.h"
#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/Panel2.h"
#include "controls/RadioButton2.h"
#include "platform/ui/Application.h"
#include "window/MainForm.h"

namespace {

using Handler = void (TForm1::*)(QObject*);
using KeyDownHandler = void (TForm1::*)(QObject*, int&, Qt::KeyboardModifiers);
using KeyPressHandler = void (TForm1::*)(QObject*, char16_t&);

enum class Ev { OnClick, OnEnter, OnMouseEnter, OnMouseLeave, OnCloseUp };

struct Binding {
    const char* controls;  // names separated by blanks
    Ev event;
    Handler handler;
};

// clang-format off
const Binding kBindings[] = {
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
        case Ev::OnMouseLeave: {
            const bool enter = event == Ev::OnMouseEnter;
            if (auto* b = qobject_cast<TColorBtn*>(control))
                return enter ? &b->OnMouseEnter : &b->OnMouseLeave;
            if (auto* r = qobject_cast<TRadioButton2*>(control))
                return enter ? &r->OnMouseEnter : &r->OnMouseLeave;
            if (auto* p = qobject_cast<TPanel2*>(control))
                return enter ? &p->OnMouseEnter : &p->OnMouseLeave;
            if (auto* e = qobject_cast<TEdit2*>(control))
                return enter ? &e->OnMouseEnter : &e->OnMouseLeave;
            if (auto* c = qobject_cast<TComboBox2*>(control))
                return enter ? &c->OnMouseEnter : &c->OnMouseLeave;
            if (auto* v = qobject_cast<TBevel2*>(control))
                return enter ? &v->OnMouseEnter : &v->OnMouseLeave;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

void TForm1::BindHandlers() {
    auto control = [this](const QString& name) {
        QObject* found = findChild<QObject*>(name);
        Q_ASSERT_X(found, "BindHandlers", qPrintable(name));
        return found;
    };
    for (const Binding& b : kBindings) {
        for (const QString& name :
             QString::fromLatin1(b.controls).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            TNotifyEvent* event = EventOf(control(name), b.event);
            Q_ASSERT_X(event, "BindHandlers", qPrintable(name));
            if (!event)
                continue;
            *event = [this, h = b.handler](QObject* sender) {
                RunGuarded([&] { (this->*h)(sender); });
            };
            unbinders_.push_back([event] { *event = nullptr; });
        }
    }
    for (const KeyBinding& k : kKeyBindings) {
        QObject* c = control(QString::fromLatin1(k.control));
        if (auto* edit = qobject_cast<TEdit*>(c)) {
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
        } else if (auto* combo = qobject_cast<TComboBox*>(c)) {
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
