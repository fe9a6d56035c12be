/*
 * Builds the main window through the fixture and compares it with fixed expectations: the place,
 * class and caption of its controls, whether their text fits, the wiring of handlers, the state
 * after a first start, the Tab order and Exit. The layout table drives the first test, and the
 * pixel helpers let the fit test judge text as it is drawn. The fit, Tab and Exit tests take a
 * shown, active window; the others take it as constructed. The two tests at the end need no main
 * window: they check the standard message boxes and the path of an error to its hook.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/RadioButton2.h"
#include "pictures/ImageView_u.h"
#include "platform/core/Exception.h"
#include "platform/ui/Image.h"
#include "platform/ui/MessageBoxes.h"
#include "support/BoxAnswerer.h"
#include "support/WindowFixture.h"
#include "window/MainFormBindings.h"

namespace {

// Left and top count from the parent, not from the window: PunchDec at 120, 4 in PunchPanel,
// itself at 1, 65, lies at 121, 69 of the window. Moving a panel therefore changes its own row
// here and not those of its children.
struct Expected {
    const char* name;
    const char* className;
    const char* parent;
    int left, top, width, height;
    // nullptr leaves the caption unchecked, as for the edits and pictures; "" is an expectation of
    // its own and is compared.
    const char* caption;
};

// The window's layout as the program's users see it.
// clang-format off
const Expected kLayout[] = {
    {"Label14", "TLabel", "Form1", 0, 0, 52, 12, "Parameter"},
    {"Bevel21", "TBevel2", "Form1", 0, 14, 305, 202, ""},
    {"StretchPanel", "TPanel2", "Form1", 1, 15, 303, 25, ""},
    {"SpeedPanel", "TPanel2", "Form1", 1, 40, 303, 25, ""},
    {"PunchPanel", "TPanel2", "Form1", 1, 65, 303, 25, ""},
    {"DeadBandPanel", "TPanel2", "Form1", 1, 90, 303, 25, ""},
    {"DunpingPanel", "TPanel2", "Form1", 1, 115, 303, 25, ""},
    {"FailSafePanel", "TPanel2", "Form1", 1, 140, 303, 25, ""},
    {"LimitPanel", "TPanel2", "Form1", 1, 165, 303, 25, ""},
    {"StretchLabel", "TLabel", "StretchPanel", 16, 6, 65, 12, "PulseStretch"},
    {"StretchButton1", "TRadioButton2", "StretchPanel", 120, 4, 41, 17, "1"},
    {"StretchButton2", "TRadioButton2", "StretchPanel", 152, 4, 41, 17, "2"},
    {"StretchButton3", "TRadioButton2", "StretchPanel", 184, 4, 25, 17, "3"},
    {"SpeedLabel", "TLabel", "SpeedPanel", 16, 6, 31, 12, "Speed"},
    {"SpeedButton1", "TRadioButton2", "SpeedPanel", 120, 4, 27, 17, "1"},
    {"SpeedButton2", "TRadioButton2", "SpeedPanel", 152, 4, 25, 17, "2"},
    {"SpeedButton3", "TRadioButton2", "SpeedPanel", 184, 4, 25, 17, "3"},
    {"PunchLabel", "TLabel", "PunchPanel", 16, 6, 31, 12, "Punch"},
    {"PunchDec", "TColorBtn", "PunchPanel", 120, 4, 25, 17, "<"},
    {"PunchEdit", "TEdit2", "PunchPanel", 152, 4, 41, 17, nullptr},
    {"PunchInc", "TColorBtn", "PunchPanel", 200, 4, 25, 17, ">"},
    {"DeadBandLabel", "TLabel", "DeadBandPanel", 16, 6, 80, 12, "DeadBandWidth"},
    {"DeadBandButton1", "TRadioButton2", "DeadBandPanel", 120, 4, 41, 17, "1"},
    {"DeadBandButton2", "TRadioButton2", "DeadBandPanel", 152, 4, 41, 17, "2"},
    {"DeadBandButton3", "TRadioButton2", "DeadBandPanel", 184, 4, 41, 17, "3"},
    {"DeadBandButton4", "TRadioButton2", "DeadBandPanel", 216, 4, 41, 17, "4"},
    {"DeadBandButton5", "TRadioButton2", "DeadBandPanel", 248, 4, 25, 17, "5"},
    {"DampingLabel", "TLabel", "DunpingPanel", 16, 6, 44, 12, "Damping"},
    {"DunpingButton1", "TRadioButton2", "DunpingPanel", 120, 4, 73, 17, "1"},
    {"DunpingButton2", "TRadioButton2", "DunpingPanel", 184, 4, 25, 17, "2"},
    {"FailSafeLabel", "TLabel", "FailSafePanel", 16, 6, 81, 12, "ProtectionTimer"},
    {"FailSafeDec", "TColorBtn", "FailSafePanel", 120, 4, 25, 17, "<"},
    {"FailSafeEdit", "TEdit2", "FailSafePanel", 152, 4, 41, 17, nullptr},
    {"FailSafeInc", "TColorBtn", "FailSafePanel", 200, 4, 25, 17, ">"},
    {"LimitLabel", "TLabel", "LimitPanel", 16, 6, 25, 12, "Limit"},
    {"LimitDec", "TColorBtn", "LimitPanel", 120, 4, 25, 17, "<"},
    {"LimitEdit", "TEdit2", "LimitPanel", 152, 4, 41, 17, nullptr},
    {"LimitInc", "TColorBtn", "LimitPanel", 200, 4, 25, 17, ">"},
    {"Label9", "TLabel", "Form1", 0, 216, 36, 12, "Setting"},
    {"Bevel1", "TBevel", "Form1", 0, 230, 145, 73, ""},
    {"ReadButton", "TColorBtn", "Form1", 8, 238, 57, 25, "Read"},
    {"WriteButton", "TColorBtn", "Form1", 80, 238, 57, 25, "Program"},
    {"AllResetButton", "TColorBtn", "Form1", 8, 270, 129, 25, "Reset"},
    {"Label10", "TLabel", "Form1", 160, 216, 19, 12, "File"},
    {"Bevel2", "TBevel", "Form1", 160, 230, 145, 73, ""},
    {"ColorBtn11", "TColorBtn", "Form1", 168, 238, 57, 25, "Load"},
    {"ColorBtn10", "TColorBtn", "Form1", 232, 238, 57, 25, "Save"},
    {"CloseButton", "TColorBtn", "Form1", 168, 270, 121, 25, "Exit"},
    {"Label11", "TLabel", "Form1", 320, 216, 53, 12, "CommPort"},
    {"Bevel3", "TBevel", "Form1", 320, 230, 252, 73, ""},
    {"Label12", "TLabel", "Form1", 328, 243, 60, 12, "PortNumber"},
    {"CommPortNumber", "TComboBox2", "Form1", 392, 240, 89, 20, nullptr},
    {"Label13", "TLabel", "Form1", 328, 273, 33, 12, "Target"},
    {"Panel1", "TPanel", "Form1", 408, 272, 145, 17, ""},
    {"TargetButton1", "TRadioButton2", "Panel1", 0, 0, 73, 17, "Servo"},
    {"TargetButton2", "TRadioButton2", "Panel1", 71, 0, 74, 17, "Adapter"},
    {"Image1", "TImage", "Form1", 534, 234, 32, 32, nullptr},
    {"Label15", "TLabel", "Form1", 320, 0, 59, 12, "Explanation"},
    {"Bevel5", "TBevel", "Form1", 320, 14, 252, 152, ""},
    {"DefaultPicture", "TImage", "Form1", 321, 15, 250, 150, nullptr},
    {"DunpingPicture", "TImage", "Form1", 321, 15, 250, 150, nullptr},
    {"PulseSpeed", "TImage", "Form1", 321, 15, 250, 150, nullptr},
    {"LimitPicture", "TImage", "Form1", 321, 15, 250, 150, nullptr},
    {"PulseStretchPicture", "TImage", "Form1", 321, 15, 250, 150, nullptr},
    {"DeadBandWidthPicture", "TImage", "Form1", 321, 15, 250, 150, nullptr},
    {"PulsePunchPicture", "TImage", "Form1", 321, 15, 250, 150, nullptr},
    {"StaticText1", "TStaticText", "Form1", 320, 168, 252, 48, nullptr},
};
// clang-format on

QString CaptionOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    // Qt treats a null string as equal to an empty one, so a control that is neither label nor
    // button satisfies a row whose caption is "".
    return QString();
}

using MainForm = WindowFixture;

// Looks up each row of kLayout by object name. The names have to be unique in the window, since
// findChild searches all levels and returns a single match.
TEST_F(MainForm, EveryControlHasItsClassParentPlaceAndCaption) {
    TForm1& form = Form();
    int checked = 0;
    for (const Expected& e : kLayout) {
        SCOPED_TRACE(e.name);
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(e.name));
        // Leaves the whole test, not just this row, because the lines below dereference the
        // pointer.
        ASSERT_NE(w, nullptr);
        // The name comes from the meta-object, so a control class has to carry Q_OBJECT; without
        // it the name of its base class would appear here.
        EXPECT_STREQ(w->metaObject()->className(), e.className);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(e.parent));
        EXPECT_EQ(w->x(), e.left);
        EXPECT_EQ(w->y(), e.top);
        EXPECT_EQ(w->height(), e.height);
        EXPECT_EQ(w->width(), e.width);
        if (e.caption) {
            EXPECT_EQ(CaptionOf(w), QString::fromUtf8(e.caption));
        }
        EXPECT_EQ(w->font().pixelSize(), 12);
        ++checked;
    }
    EXPECT_EQ(checked, int(std::size(kLayout)));
}

// Counts the pixels darker than grey 100 of 255. The area is inclusive at both ends, as
// QRect::bottom() is top + height - 1: an area 3 high from row 0 covers rows 0 to 2. It has to lie
// within the image.
int DarkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++n;
    return n;
}

// Grows a rectangle pixel by pixel, with the same threshold as DarkPixels. Uniting with a null
// rectangle gives the other one, so the first dark pixel sets the start: pixels at (6, 4) and (9,
// 7) give left 6 and right 9. With no dark pixel the result stays empty, which the caller has to
// check before using its edges.
QRect DarkBounds(const QImage& image, const QRect& area) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The ink of a text drawn where nothing can cut it off.
// The dark pixels of a text drawn whole on the background it has in the
// window: antialiased edges blend into that background.
int InkOf(const QString& text, const QFont& font, const QColor& background) {
    const QFontMetrics metrics(font);
    // The 20 extra pixels leave 10 on each side, for glyphs that reach beyond their advance: a
    // text 52 wide and 12 high gets an image of 72 by 32.
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to put the top of the line at 10.
    painter.drawText(10, 10 + metrics.ascent(), text);
    // Ends the painting before the pixels are read.
    painter.end();
    return DarkPixels(image, image.rect());
}

// Measures each kind of control in its own way: labels by comparing ink, radio buttons by the room
// the style leaves them, step and command buttons by the bounds of what they draw.
TEST_F(MainForm, EveryCaptionShowsInFullWithinItsControl) {
    TForm1& form = ShownForm();
    // Every step button enabled, its caption dark.
    form.ApplyPunch(5);
    // At the start the three values stand at an end of their range (1, 10 and 50), where one step
    // button of each pair is disabled, as the Tab test shows. 5, 5 and 25 lie in between.
    form.ApplyProtectionTimer(5);
    form.ApplyLimit(25);
    int checked = 0;
    for (TLabel* label : form.findChildren<TLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Covers the width alone; the ink comparison below also notices a text cut off at the top
        // or bottom.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        const QImage shown = label->grab().toImage();
        // Equal counts mean that no part of a glyph was lost. Font and background have to be the
        // label's own, since either one changes how many edge pixels fall under the threshold.
        EXPECT_EQ(
            DarkPixels(shown, shown.rect()),
            InkOf(label->text(), label->font(), label->palette().color(label->backgroundRole())));
        ++checked;
    }
    for (TRadioButton2* radio : form.findChildren<TRadioButton2*>()) {
        SCOPED_TRACE(radio->objectName().toStdString());
        QStyleOptionButton option;
        option.initFrom(radio);
        // initFrom takes over the general state of the widget, such as its rectangle and font
        // metrics, but not its text.
        option.text = radio->text();
        const QRect room =
            radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        // The contents rectangle leaves out the round indicator, so the caption is held against
        // what remains of the control's width: in StretchButton3, less than its 25 pixels.
        EXPECT_LE(radio->fontMetrics().horizontalAdvance(radio->text()), room.width());
        ++checked;
    }
    // A button's caption stays inside its focus rectangle (4 pixels in), a
    // pixel away from it; its dark frame lines are the last row and column.
    for (TColorBtn* button : form.findChildren<TColorBtn*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        QImage drawn(button->size(), QImage::Format_RGB32);
        button->DrawButton(drawn, false, false);
        // The area stops one short of the last column and row, so that the frame lines there do
        // not count as ink.
        const QRect ink = DarkBounds(drawn, QRect(0, 0, button->width() - 1, button->height() - 1));
        ASSERT_FALSE(ink.isEmpty());
        // Column 4 holds the focus rectangle and column 5 the gap, so ink may begin at 6.
        EXPECT_GE(ink.left(), 6);
        // The same distance from the right: in a button 25 wide the last column is 24, the focus
        // rectangle is at 20, the gap at 19, and ink may reach 18, which is 25 - 7.
        EXPECT_LE(ink.right(), button->width() - 7);
        ++checked;
    }
    // Without the count the loops would pass even if findChildren returned nothing. The numbers
    // match the rows of these classes in kLayout, so a control added there changes them too.
    EXPECT_EQ(checked, 14 + 15 + 12);  // labels, radio buttons, buttons
}

// The message of the wiring error a call raises, or "" when it raises none.
template <class F>
std::string WiringError(F&& call) {
    // An exception of another type is not caught here and fails the test that made the call.
    try {
        call();
    } catch (const EWiringError& error) {
        return error.what();
    }
    return {};
}

// The misspelled names are deliberate. The messages are compared in full, because they are what
// leads from a wrong table row to the control at fault.
TEST_F(MainForm, WiringThatDoesNotMatchTheWindowFailsNamingControlAndClass) {
    TForm1& form = Form();
    // No control has this name, so the message can give just the class asked for; the next call
    // finds the name with another class and adds which one.
    EXPECT_EQ(WiringError([&] { RequireControl<TColorBtn>(form, "ReadButon"); }),
              "window description: no TColorBtn named \"ReadButon\"");
    EXPECT_EQ(WiringError([&] { RequireControl<TEdit2>(form, "ReadButton"); }),
              "window description: no TEdit2 named \"ReadButton\" (it is a TColorBtn)");

    // A row may name several controls, separated by spaces. In the first case ReadButton exists
    // and WriteButon does not, and the message names the missing one alone. The double binding is
    // spread over two rows, so it has to be noticed across the table and not within a row.
    struct {
        const char* name;
        std::vector<THandlerRow> rows;
        std::string says;
    } cases[] = {
        {"misspelled",
         {{"ReadButton WriteButon", TEventKind::OnClick, &TForm1::ReadButtonClick}},
         "handler table: no control \"WriteButon\" with OnClick (TButton, TRadioButton)"},
        {"noSuchEvent",
         {{"Label9", TEventKind::OnMouseEnter, &TForm1::ReadButtonMouseEnter}},
         "handler table: no control \"Label9\" with OnMouseEnter (TColorBtn and the hover-aware "
         "controls)"},
        {"boundTwice",
         {{"ReadButton", TEventKind::OnClick, &TForm1::ReadButtonClick},
          {"WriteButton ReadButton", TEventKind::OnClick, &TForm1::WriteButtonClick}},
         "handler table: bound twice: \"ReadButton\" with OnClick (TButton, TRadioButton)"},
        {"empty",
         {{"", TEventKind::OnEnter, &TForm1::WriteButtonEnter}},
         "handler table: a row of OnEnter (TButton, TRadioButton, TEdit, TComboBox) names no "
         "control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each table gets a list of its own, so that nothing collected for one case carries over
        // into the next.
        std::vector<std::function<void()>> unbinders;
        EXPECT_EQ(WiringError([&] { BindHandlerRows(form, c.rows, unbinders); }), c.says);
    }
    // The window's own table binds every row.
    std::vector<std::function<void()>> unbinders;
    // The form is the one the rejected tables were tried on, so this also expects that those
    // attempts do not count as earlier bindings.
    EXPECT_EQ(WiringError([&] { BindHandlerRows(form, HandlerRows(), unbinders); }), "");
}

TEST_F(MainForm, StartsWithCaptionSizeDefaultsAndLogo) {
    TForm1& form = Form();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kestrune Ver1.0J"));
    // The size ends exactly at the right and lower edge of Bevel3: 320 + 252 = 572 and 230 + 73 =
    // 303.
    EXPECT_EQ(form.size(), QSize(572, 303));
    // Qt tries the families in this order: the font by its Japanese name, then by its English one,
    // then a substitute.
    EXPECT_EQ(form.font().families(),
              QStringList({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                           QStringLiteral("IPAPGothic")}));
    EXPECT_FALSE(form.windowIcon().availableSizes().isEmpty());
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));

    QStringList items;
    for (int i = 0; i < form.CommPortNumber->count(); ++i)
        items << form.CommPortNumber->itemText(i);
    EXPECT_EQ(items.join(QLatin1Char(',')),
              QStringLiteral("COM1,COM2,COM3,COM4,COM5,COM6,COM7,COM8"));
    // The index counts from 0, so this is COM1.
    EXPECT_EQ(form.CommPortNumber->ItemIndex(), 0);
    EXPECT_TRUE(form.TargetButton1->isChecked());
    EXPECT_FALSE(form.TargetButton2->isChecked());

    const QImage& logo = form.DefaultPicture->Picture();
    EXPECT_EQ(logo.size(), QSize(250, 150));
    EXPECT_LE(logo.colorCount(), 16);
    // colorCount is 0 for an image without a colour table, so more than 1 shows that the logo is
    // an indexed image, and the line above limits its table to 16 entries.
    EXPECT_GT(logo.colorCount(), 1);
    EXPECT_EQ(form.Image1->Picture().size(), QSize(32, 32));
    // isVisibleTo asks whether the picture would show if the form did; isVisible would be false
    // for all of them while the form is hidden. The seven pictures share one place, so a second
    // visible one would cover or be covered by the logo.
    EXPECT_TRUE(form.DefaultPicture->isVisibleTo(&form));
    for (TImage* p : {form.DunpingPicture, form.PulseSpeed, form.LimitPicture,
                      form.PulseStretchPicture, form.DeadBandWidthPicture, form.PulsePunchPicture})
        EXPECT_FALSE(p->isVisibleTo(&form)) << p->objectName().toStdString();
    EXPECT_TRUE(form.StaticText1->Caption().isEmpty());
    // The name is built from the program folder, which the fixture sets before Form() constructs
    // the window.
    EXPECT_EQ(form.OpenDialog1.FileName, folder.path() + QStringLiteral("/ServoData.txt"));
    EXPECT_TRUE(form.SaveDialog1.FileName.isEmpty());
    EXPECT_EQ(form.OpenDialog1.Filter,
              QStringLiteral("テキストファイル|*.txt|すべてのファイルを表示|*.*"));
    EXPECT_TRUE(form.SaveDialog1.OverwritePrompt);
    EXPECT_FALSE(form.OpenDialog1.OverwritePrompt);
}

// The fixture's folder is new and empty, so there is no ServoData.txt to take settings from. The
// same values are then followed through the servo, the controls and the pictures.
TEST_F(MainForm, FirstStartShowsFactorySettingsAndPicturesAgree) {
    TForm1& form = Form();
    const TExServo& s = form.Servo();
    EXPECT_EQ(s.Stretch, 3);
    EXPECT_EQ(s.Speed, 3);
    EXPECT_EQ(s.Punch, 1);
    EXPECT_EQ(s.DeadBand, 2);
    EXPECT_EQ(s.Damping, 1);
    EXPECT_EQ(s.ProtectionTimer, 10);
    EXPECT_EQ(s.LimitHigh, 2200);
    EXPECT_EQ(s.LimitLow, 800);
    // The buttons count from 0 and the settings from 1: stretch 3 is button 2, dead band 2 is
    // button 1, damping 1 is button 0.
    EXPECT_TRUE(form.stretchButtons[2]->isChecked());
    EXPECT_TRUE(form.speedButtons[2]->isChecked());
    EXPECT_TRUE(form.deadBandButtons[1]->isChecked());
    EXPECT_TRUE(form.dunpingButtons[0]->isChecked());
    EXPECT_EQ(form.PunchEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(form.FailSafeEdit->text(), QStringLiteral("10"));
    // The window shows the limit as one number, while the servo holds it as the two ends 2200 and
    // 800. The limit picture below is drawn from the 50 as well.
    EXPECT_EQ(form.LimitEdit->text(), QStringLiteral("50"));

    // Draws the same picture afresh for a known value. The reference gets the 250 by 150 of the
    // window's pictures, because images of different sizes never compare equal.
    auto drawn = [](void (*draw)(TImage&, int), int value) {
        TImage reference;
        reference.resize(250, 150);
        draw(reference, value);
        // Returned by value, so the picture outlives the local reference image.
        return reference.Picture();
    };
    EXPECT_EQ(form.PulseStretchPicture->Picture(), drawn(DrawStretchPicture, 3));
    EXPECT_EQ(form.PulseSpeed->Picture(), drawn(DrawSpeedPicture, 3));
    EXPECT_EQ(form.PulsePunchPicture->Picture(), drawn(DrawPunchPicture, 1));
    EXPECT_EQ(form.DeadBandWidthPicture->Picture(), drawn(DrawDeadBandPicture, 2));
    EXPECT_EQ(form.DunpingPicture->Picture(), drawn(DrawDampingPicture, 1));
    EXPECT_EQ(form.LimitPicture->Picture(), drawn(DrawLimitPicture, 50));
}

TEST_F(MainForm, TabVisitsControlsInOrderFromTheCheckedStretchButton) {
    TForm1& form = ShownForm();
    // The expected order holds from this control on; with the focus elsewhere, each entry below
    // would be shifted.
    ASSERT_EQ(QApplication::focusWidget(), form.stretchButtons[2]);
    // Only the checked button of a radio row is a tab stop; disabled steps are skipped.
    const QStringList expected = {
        "SpeedButton3",   "PunchEdit",      "PunchInc",      "DeadBandButton2", "DunpingButton1",
        "FailSafeDec",    "FailSafeEdit",   "LimitDec",      "LimitEdit",       "ReadButton",
        "WriteButton",    "AllResetButton", "ColorBtn11",    "ColorBtn10",      "CloseButton",
        "CommPortNumber", "TargetButton1",  "StretchButton3"};
    QStringList visited;
    // 18 presses make one full round: the last leads from TargetButton1 back to StretchButton3,
    // where the focus began.
    for (int i = 0; i < expected.size(); ++i) {
        // The key goes to whichever control has the focus now, so the widget is asked for again at
        // each step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        visited << (f ? f->objectName() : QStringLiteral("(none)"));
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(MainForm, ExitClosesTheWindow) {
    TForm1& form = ShownForm();
    // click() runs the handler before it returns, so the window's state can be checked right after
    // it.
    form.CloseButton->click();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace

namespace {

TEST(JapaneseEnvironment, StandardBoxesSpeakJapaneseAndErrorsReachTheErrorBox) {
    // The box is never shown; its buttons exist with their texts as soon as it is constructed.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Abort)->text(), QStringLiteral("中止"));
    EXPECT_EQ(box.button(QMessageBox::Retry)->text(), QStringLiteral("再試行"));
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));

    QStringList shown;
    SetErrorBoxHook([&](const QString& message) { shown << message; });
    // The exception must not leave RunGuarded: its message goes to the hook instead, and the test
    // carries on.
    RunGuarded([] { throw Exception(QStringLiteral("ファイルが見つかりません")); });
    bool after = false;
    // A call that throws nothing has to run and add no message, which is why the list below still
    // holds a single entry.
    RunGuarded([&] { after = true; });
    // The hook refers to the local list and there is no fixture here to remove it, so it is taken
    // out before the list goes.
    SetErrorBoxHook(nullptr);
    EXPECT_EQ(shown, QStringList{QStringLiteral("ファイルが見つかりません")});
    EXPECT_TRUE(after);
}

TEST(JapaneseEnvironment, AbortComesBeforeRetryAndRetryIsTheDefault) {
    QWidget owner;
    // Starting equal makes the comparison below fail if the answering function never ran.
    int abortX = -1, retryX = -1;
    // Set up before the question, because AskAbortRetry does not return until the box is answered.
    BoxAnswerer boxes(&owner, {[&](QMessageBox& box) {
        // Both positions are taken in the box's own coordinates and while it is open; after the
        // answer there is no box left to measure.
        abortX = box.button(QMessageBox::Abort)->mapTo(&box, QPoint()).x();
        retryX = box.button(QMessageBox::Retry)->mapTo(&box, QPoint()).x();
        QTest::keyClick(&box, Qt::Key_Escape);  // ignored
        box.button(QMessageBox::Abort)->click();
    }});
    // True stands for Abort, the button clicked above.
    EXPECT_TRUE(AskAbortRetry(&owner, QStringLiteral("通信に失敗しました")));
    // Stops here if the number of boxes differs, since the lines below read the first entry.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_LT(abortX, retryX);
    EXPECT_EQ(boxes.seen[0].defaultButton, QMessageBox::Retry);
    EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Abort | QMessageBox::Retry);
}

}  // namespace
