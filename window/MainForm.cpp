/*
 * Builds the main window from a table of control descriptions and carries it through its life,
 * from loading the last settings to saving them at the end. The constructor creates the controls
 * and binds their handlers before FormCreate makes ExServo, the settings object that the setting
 * pictures are drawn from; the destructor saves and releases it again. Controls are looked up once
 * by object name and kept in members. The enabled state of the window doubles as the sign that no
 * command is running, and picturesRatio_ tells for which screen resolution the pictures were last
 * drawn.
 */
#include "window/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QScreen>
#include <QShowEvent>
#include <functional>
#include <map>
#include <string>

#include "controls/Bevel2.h"
#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/Panel2.h"
#include "controls/RadioButton2.h"
#include "pictures/ImageView_u.h"
#include "platform/core/DataFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "serial/CommX.h"
#include "window/Logo.h"
#include "window/MainFormBindings.h"
#include "window/MainFormLayout.h"
#include "window/PortTips.h"

// Set by the constructor; the destructor clears it only if it still points to the form being
// destroyed, so a form created later keeps its entry.
TForm1* Form1 = nullptr;

namespace {

// Position matters: OpenSelectedPort opens ItemIndex() + 1, so entry 0 has to be COM1 and no
// number may be left out.
const char* const kPortItems[] = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
constexpr int kPortItemHeight = 12;
constexpr int kCommBitRate = 1200;
const char kDefaultDataFile[] = "ServoData.txt";
// Pairs of description and pattern, separated by bars. The macro only marks the text for
// translation; CreateControls translates it when it fills the dialogs.
const char kDataFileFilter[] =
    QT_TRANSLATE_NOOP("TForm1", "テキストファイル|*.txt|すべてのファイルを表示|*.*");

// Turns a class name of the description into a new widget, owned by its Qt parent. A name without
// an entry makes at() throw std::out_of_range, so a new class in the description needs a line here
// as well.
QWidget* CreateControl(const std::string& className, QWidget* parent) {
    static const std::map<std::string, std::function<QWidget*(QWidget*)>> factory = {
        {"TLabel", [](QWidget* p) { return new TLabel(p); }},
        {"TBevel", [](QWidget* p) { return new TBevel(p); }},
        {"TBevel2", [](QWidget* p) { return new TBevel2(p); }},
        {"TPanel", [](QWidget* p) { return new TPanel(p); }},
        {"TPanel2", [](QWidget* p) { return new TPanel2(p); }},
        {"TRadioButton2", [](QWidget* p) { return new TRadioButton2(p); }},
        {"TColorBtn", [](QWidget* p) { return new TColorBtn(p); }},
        {"TEdit2", [](QWidget* p) { return new TEdit2(p); }},
        {"TComboBox2", [](QWidget* p) { return new TComboBox2(p); }},
        {"TStaticText", [](QWidget* p) { return new TStaticText(p); }},
        {"TImage", [](QWidget* p) { return new TImage(p); }},
    };
    return factory.at(className)(parent);
}

// The form's own classes are tried before Qt's general ones, so a control that matches both goes
// through its own SetCaption. A control that matches none is left as it is.
void SetCaption(QWidget* control, const QString& caption) {
    if (auto* label = qobject_cast<TLabel*>(control))
        label->SetCaption(caption);
    else if (auto* radio = qobject_cast<TRadioButton*>(control))
        radio->SetCaption(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(caption);
}

}  // namespace

// The order counts: BindHandlers needs the controls, and EndCommandForTermination works on CommX1,
// which CreateControls makes.
TForm1::TForm1(QWidget* parent) : TForm(parent) {
    Form1 = this;
    CreateControls();
    BindHandlers();
    SetTerminationHandler([this] { return EndCommandForTermination(); });
    RunGuarded([this] { FormCreate(this); });
}

// The termination handler holds this form's pointer, so it goes first. FormDestroy runs while the
// controls still exist, as Qt deletes the child widgets only after this body.
TForm1::~TForm1() {
    SetTerminationHandler(nullptr);
    FormDestroy(this);
    UnbindHandlers();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kFormCaption));
    setWindowIcon(MakeWindowIcon());
    setFont(WindowFont());
    SetFixedFormSize(*this, kFormClientWidth, kFormClientHeight);

    // Names are the keys here and in the tab order below, so each control needs one of its own.
    QHash<QString, QWidget*> byName;
    // Children are listed by parent and tab order; Qt's focus chain follows creation.
    std::multimap<std::pair<std::string, int>, QWidget*> tabStops;
    for (const TControlDesc& d : MainFormDescription()) {
        // A container must be listed before its children: for a name not yet entered, value()
        // gives a null parent and the control would become a window of its own.
        QWidget* parentWidget = d.parent ? byName.value(QString::fromLatin1(d.parent)) : this;
        QWidget* control = CreateControl(d.className, parentWidget);
        control->setObjectName(QString::fromLatin1(d.name));
        control->setGeometry(d.left, d.top, d.width, d.height);
        SetCaption(control, QString::fromUtf8(d.caption));
        byName.insert(control->objectName(), control);
        // A negative order keeps a control out of the chain built below. Children of the window
        // itself are filed under the empty parent name.
        if (d.tabOrder >= 0)
            tabStops.emplace(std::make_pair(d.parent ? d.parent : "", d.tabOrder), control);
    }

    // Every control through one checked lookup: a name or class that does not
    // match the description stops the program here, in every build.
    auto label = [&](const char* n) { return RequireControl<TLabel>(*this, n); };
    auto panel2 = [&](const char* n) { return RequireControl<TPanel2>(*this, n); };
    auto radio = [&](const char* n) { return RequireControl<TRadioButton2>(*this, n); };
    auto button = [&](const char* n) { return RequireControl<TColorBtn>(*this, n); };
    auto edit = [&](const char* n) { return RequireControl<TEdit2>(*this, n); };
    auto image = [&](const char* n) { return RequireControl<TImage>(*this, n); };
    auto bevel = [&](const char* n) { return RequireControl<TBevel>(*this, n); };

    Label14 = label("Label14");
    Bevel21 = RequireControl<TBevel2>(*this, "Bevel21");
    StretchPanel = panel2("StretchPanel");
    SpeedPanel = panel2("SpeedPanel");
    PunchPanel = panel2("PunchPanel");
    DeadBandPanel = panel2("DeadBandPanel");
    DunpingPanel = panel2("DunpingPanel");
    FailSafePanel = panel2("FailSafePanel");
    LimitPanel = panel2("LimitPanel");
    StretchLabel = label("StretchLabel");
    SpeedLabel = label("SpeedLabel");
    PunchLabel = label("PunchLabel");
    DeadBandLabel = label("DeadBandLabel");
    DampingLabel = label("DampingLabel");
    FailSafeLabel = label("FailSafeLabel");
    LimitLabel = label("LimitLabel");
    stretchButtons = {radio("StretchButton1"), radio("StretchButton2"), radio("StretchButton3")};
    speedButtons = {radio("SpeedButton1"), radio("SpeedButton2"), radio("SpeedButton3")};
    deadBandButtons = {radio("DeadBandButton1"), radio("DeadBandButton2"), radio("DeadBandButton3"),
                       radio("DeadBandButton4"), radio("DeadBandButton5")};
    dunpingButtons = {radio("DunpingButton1"), radio("DunpingButton2")};
    PunchDec = button("PunchDec");
    PunchInc = button("PunchInc");
    FailSafeDec = button("FailSafeDec");
    FailSafeInc = button("FailSafeInc");
    LimitDec = button("LimitDec");
    LimitInc = button("LimitInc");
    PunchEdit = edit("PunchEdit");
    FailSafeEdit = edit("FailSafeEdit");
    LimitEdit = edit("LimitEdit");
    // Up in a box without a number steps Punch and ProtectionTimer nowhere (the
    // fallback lies above the range) and takes Limit to 0.
    punchRow_ = {PunchPanel,
                 PunchLabel,
                 PunchDec,
                 PunchEdit,
                 PunchInc,
                 kPunchMin,
                 kPunchMax,
                 &TForm1::ApplyPunch,
                 [](const TExServo& s) { return int(s.Punch); },
                 kPunchMax + 1,
                 false};
    failSafeRow_ = {FailSafePanel,
                    FailSafeLabel,
                    FailSafeDec,
                    FailSafeEdit,
                    FailSafeInc,
                    kTimerMin,
                    kTimerMax,
                    &TForm1::ApplyProtectionTimer,
                    [](const TExServo& s) { return int(s.ProtectionTimer); },
                    kTimerMax + 1,
                    false};
    limitRow_ = {LimitPanel, LimitLabel,          LimitDec,    LimitEdit, LimitInc, kLimitMin,
                 kLimitMax,  &TForm1::ApplyLimit, &LimitIndex, -1,        true};

    Label9 = label("Label9");
    Label10 = label("Label10");
    Label11 = label("Label11");
    Label12 = label("Label12");
    Label13 = label("Label13");
    Bevel1 = bevel("Bevel1");
    Bevel2 = bevel("Bevel2");
    Bevel3 = bevel("Bevel3");
    ReadButton = button("ReadButton");
    WriteButton = button("WriteButton");
    AllResetButton = button("AllResetButton");
    ColorBtn11 = button("ColorBtn11");
    ColorBtn10 = button("ColorBtn10");
    CloseButton = button("CloseButton");
    CommPortNumber = RequireControl<TComboBox2>(*this, "CommPortNumber");
    Panel1 = RequireControl<TPanel>(*this, "Panel1");
    TargetButton1 = radio("TargetButton1");
    TargetButton2 = radio("TargetButton2");
    Image1 = image("Image1");

    Label15 = label("Label15");
    Bevel5 = bevel("Bevel5");
    DefaultPicture = image("DefaultPicture");
    DunpingPicture = image("DunpingPicture");
    PulseSpeed = image("PulseSpeed");
    LimitPicture = image("LimitPicture");
    PulseStretchPicture = image("PulseStretchPicture");
    DeadBandWidthPicture = image("DeadBandWidthPicture");
    PulsePunchPicture = image("PulsePunchPicture");
    StaticText1 = RequireControl<TStaticText>(*this, "StaticText1");

    // Fixed properties of the description.
    for (auto* row :
         {&stretchButtons[0], &speedButtons[0], &deadBandButtons[0], &dunpingButtons[0]})
        (*row)->SetChecked(true);
    TargetButton1->SetChecked(true);
    for (const char* item : kPortItems) CommPortNumber->addItem(QString::fromLatin1(item));
    CommPortNumber->SetItemIndex(0);
    CommPortNumber->SetItemHeight(kPortItemHeight);
    // Comes after the items are added, because it is given their count.
    ShowPortTipsOn(CommPortNumber, CommPortNumber->count());
    for (TEdit2* e : {PunchEdit, FailSafeEdit, LimitEdit}) e->setFrame(true);
    Image1->SetAutoSize(true);
    // Possible this early because the icon and the logo do not depend on the settings; the other
    // pictures wait for ExServo and are drawn in FormCreate.
    ShowFixedPictures();
    for (TImage* picture : {DunpingPicture, PulseSpeed, LimitPicture, PulseStretchPicture,
                            DeadBandWidthPicture, PulsePunchPicture})
        picture->hide();
    // The pictures lie on the frame; later ones above, the text panel apart.
    Bevel5->lower();

    // Tab order: the window's controls by their order, each container's children
    // directly after it, again by their order.
    QWidget* previous = nullptr;
    // Walks the tree depth first, with previous shared by all levels. If the window holds A (0), a
    // panel P (1) and B (2), and P holds C (0), the order becomes A, P, C, B. A control without
    // children finds no entries under its name and ends the recursion.
    std::function<void(const std::string&)> chain = [&](const std::string& parentName) {
        for (auto it = tabStops.lower_bound({parentName, 0});
             it != tabStops.end() && it->first.first == parentName; ++it) {
            QWidget* w = it->second;
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
            chain(w->objectName().toStdString());
        }
    };
    chain("");

    OpenDialog1.Filter = QCoreApplication::translate("TForm1", kDataFileFilter);
    SaveDialog1.Filter = OpenDialog1.Filter;
    SaveDialog1.OverwritePrompt = true;

    // Only created and set up here, not opened: each command opens the port chosen at that moment
    // and closes it when it ends.
    CommX1 = std::make_unique<TCommX>();
    CommX1->SetBitRate(kCommBitRate);
    CommX1->SetFlowCtrl(cfcNone);
}

// ExServo has to exist before the settings are loaded, and the loading comes before
// DrawAllPictures, which takes its values from ExServo.
void TForm1::FormCreate(QObject*) {
    ExServo = std::make_unique<TExServo>();
    LoadLastSettings();
    // Without a path for the data file the dialog simply gets no proposal.
    if (const std::optional<std::string> proposed = DataFilePath(kDefaultDataFile))
        OpenDialog1.SetNativeFileName(*proposed);
    // Qt widgets are double buffered already: the window, the row panels and
    // the text panel repaint without flicker.
    HighlightColor = clLime;
    NormalColor = clBtnFace;
    DrawAllPictures();
}

void TForm1::ShowFixedPictures() {
    picturesRatio_ = devicePixelRatioF();
    Image1->SetPicture(MakeIconPicture(32, picturesRatio_));
    DefaultPicture->SetPicture(MakeLogoPicture(picturesRatio_));
}

// Needs ExServo, so it must not run before FormCreate has made it or after FormDestroy has
// released it.
void TForm1::DrawAllPictures() {
    picturesRatio_ = devicePixelRatioF();
    DrawStretchPicture(*PulseStretchPicture, ExServo->Stretch);
    DrawSpeedPicture(*PulseSpeed, ExServo->Speed);
    DrawPunchPicture(*PulsePunchPicture, ExServo->Punch);
    DrawDeadBandPicture(*DeadBandWidthPicture, ExServo->DeadBand);
    DrawDampingPicture(*DunpingPicture, ExServo->Damping);
    DrawLimitPicture(*LimitPicture, LimitIndex(*ExServo));
}

// A missing ExServo means that FormCreate did not get as far as making it, or that this has run
// already; then there are no settings to save. The save has to come before the reset at the end.
void TForm1::FormDestroy(QObject*) {
    if (!ExServo)
        return;
    // The program ends even when the last settings cannot be written, and says
    // why: a read-only or full disk needs another remedy than a wrong folder.
    try {
        SaveLastSettings();
        // Reached only when SaveLastSettings has not thrown.
        lastSettingsWritten_ = true;
    } catch (const std::exception& error) {
        lastSettingsWritten_ = false;
        ReportError(MessageWithReason(error));
    }
    if (CommX1)
        CommX1->Close();
    ExServo.reset();
}

// Spontaneous show events come from the window system, for instance on restoring a minimised
// window, and leave the window where the user put it. On a free area of 1920 x 1040 at the origin,
// a 400 x 300 window goes to (959 - 199, 519 - 149) = (760, 370).
void TForm1::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Centred on the desktop.
    if (!event->spontaneous())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
}

// On a screen of another resolution the pictures are drawn again at its own.
bool TForm1::event(QEvent* event) {
    const bool handled = TForm::event(event);
    // Such an event can arrive while ExServo does not exist, and DrawAllPictures would then have
    // nothing to read. Moving between screens of equal ratio redraws nothing.
    if (event->type() == QEvent::ScreenChangeInternal && ExServo &&
        devicePixelRatioF() != picturesRatio_) {
        ShowFixedPictures();
        DrawAllPictures();
    }
    return handled;
}

// RunCommand relies on this check: it enables the window again before its own call of close(),
// which would otherwise be ignored too.
void TForm1::closeEvent(QCloseEvent* event) {
    // A command holds the port and the window disabled until its exchange ends;
    // the window manager's close box must not end the program in the middle.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

// Calls belong in pairs. A second disabling before the enabling would overwrite the remembered
// control, and the focus would not come back.
void TForm1::SetFormEnabled(bool enabled) {
    if (!enabled) {
        focusBeforeDisable_ = QApplication::focusWidget();
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // Disabling took the focus away; the control that had it gets it back
    // without raising its enter handler, as on reactivation.
    if (focusBeforeDisable_ && focusBeforeDisable_->window() == this &&
        focusBeforeDisable_->isEnabled())
        focusBeforeDisable_->setFocus(Qt::ActiveWindowFocusReason);
    // Forgotten after use, so that a later enabling does not move the focus to a control from an
    // earlier command.
    focusBeforeDisable_ = nullptr;
}

void TForm1::CloseButtonClick(QObject*) {
    close();
}

// The chosen port is read from the box only when a command opens it, so closing the list triggers
// nothing.
void TForm1::CommPortNumberCloseUp(QObject*) {}

// Keys pass unchanged; typed text is taken over by CommitTypedText in OpenSelectedPort.
void TForm1::CommPortNumberKeyPress(QObject*, char16_t&) {}
