#include <gtest/gtest.h>

#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "controls/Bevel2.h"
#include "controls/ColorBtn.h"
#include "controls/ComboBox2.h"
#include "controls/Edit2.h"
#include "controls/Panel2.h"
#include "controls/RadioButton2.h"
#include "platform/ui/Application.h"
#include "platform/ui/MouseTracker.h"
#include "platform/ui/StdCtrls.h"

namespace {

const QPoint kFarAway(-1000, -1000);

// A window with one TPanel2 row holding one control of each kind, the row inside
// another TPanel2; every event logged as "Name.Enter" or "Name.Leave" with the
// sender's name.
class HoverRow : public ::testing::Test {
  protected:
    void SetUp() override {
        tracker_ = TMouseTracker::Instance();
        ASSERT_NE(tracker_, nullptr) << "the application installs the tracker";
        // The real pointer (moved by an earlier test) stays clear of the window.
        QCursor::setPos(kFarAway);
        QCoreApplication::processEvents();
        tracker_->PointerOver(nullptr);

        window_.setObjectName("Window");
        window_.setGeometry(100, 100, 400, 340);
        outer_ = Make<TPanel2>("Outer", &window_, {0, 0, 400, 340});
        panel_ = Make<TPanel2>("Panel", outer_, {0, 0, 400, 300});
        radio_ = Make<TRadioButton2>("Radio", panel_, {10, 10, 80, 20});
        edit_ = Make<TEdit2>("Edit", panel_, {10, 40, 80, 20});
        button_ = Make<TColorBtn>("Button", panel_, {10, 70, 75, 25});
        disabled_ = Make<TColorBtn>("Disabled", panel_, {100, 70, 75, 25});
        disabled_->setEnabled(false);
        combo_ = Make<TComboBox2>("Combo", panel_, {10, 110, 120, 24});
        bevel_ = Make<TBevel2>("Bevel", panel_, {200, 10, 100, 50});
        label_ = Make<TLabel>("Label", panel_, {200, 110, 80, 20});
        label_->setText("plain label");
        Log(outer_);
        Log(panel_);
        Log(radio_);
        Log(edit_);
        Log(button_);
        Log(disabled_);
        Log(combo_);
        Log(bevel_);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    void TearDown() override {
        if (tracker_)
            tracker_->PointerOver(nullptr);
    }

    template <class T>
    T* Make(const char* name, QWidget* parent, QRect geometry) {
        auto* control = new T(parent);
        control->setObjectName(name);
        control->setGeometry(geometry);
        return control;
    }

    template <class T>
    void Log(T* control) {
        control->OnMouseEnter = [this](QObject* sender) { Record(sender, "Enter"); };
        control->OnMouseLeave = [this](QObject* sender) { Record(sender, "Leave"); };
    }

    void Record(QObject* sender, const char* what) {
        log_.push_back(sender->objectName().toStdString() + "." + what);
    }

    // A point inside a control, clear of its children, in global coordinates.
    static QPoint Inside(QWidget* control, QPoint local = {3, 3}) {
        return control->mapToGlobal(local);
    }

    std::vector<std::string> Take() { return std::exchange(log_, {}); }

    TMouseTracker* tracker_ = nullptr;
    QWidget window_;
    TPanel2* outer_ = nullptr;
    TPanel2* panel_ = nullptr;
    TRadioButton2* radio_ = nullptr;
    TEdit2* edit_ = nullptr;
    TColorBtn* button_ = nullptr;
    TColorBtn* disabled_ = nullptr;
    TComboBox2* combo_ = nullptr;
    TBevel2* bevel_ = nullptr;
    TLabel* label_ = nullptr;
    std::vector<std::string> log_;
};

using Events = std::vector<std::string>;

struct PointerMove {
    const char* to;  // where the pointer goes; "Panel" is a free place on the row
    Events expected;
};

// Each move starts where the one before it ended.
const PointerMove kMoves[] = {
    {"Outer", {"Outer.Enter"}},
    // A panel does not tell its parent.
    {"Panel", {"Outer.Leave", "Panel.Enter"}},
    // The option button passes the notification on first, then raises its event.
    {"Radio", {"Panel.Leave", "Panel.Enter", "Radio.Enter"}},
    {"Panel", {"Panel.Leave", "Radio.Leave", "Panel.Enter"}},
    // The edit raises its event and tells the panel nothing.
    {"Edit", {"Panel.Leave", "Edit.Enter"}},
    {"Panel", {"Edit.Leave", "Panel.Enter"}},
    // The colour button raises its event first, then passes it on.
    {"Button", {"Panel.Leave", "Button.Enter", "Panel.Enter"}},
    {"Panel", {"Button.Leave", "Panel.Leave", "Panel.Enter"}},
    // A plain label's standard handling passes it on.
    {"Label", {"Panel.Leave", "Panel.Enter"}},
    {"Panel", {"Panel.Leave", "Panel.Enter"}},
    // A disabled control is notified all the same.
    {"Disabled", {"Panel.Leave", "Disabled.Enter", "Panel.Enter"}},
    {"Panel", {"Disabled.Leave", "Panel.Leave", "Panel.Enter"}},
    {"Bevel", {"Panel.Leave", "Panel.Enter", "Bevel.Enter"}},
    {"Panel", {"Panel.Leave", "Bevel.Leave", "Panel.Enter"}},
    // The combo box's edit field is part of the combo box.
    {"ComboEdit", {"Panel.Leave", "Panel.Enter", "Combo.Enter"}},
    {"ComboArrow", {}},
    {"Panel", {"Panel.Leave", "Combo.Leave", "Panel.Enter"}},
    // Moving within one control tells nobody.
    {"Edit", {"Panel.Leave", "Edit.Enter"}},
    {"EditElsewhere", {}},
    {"Outer", {"Edit.Leave", "Outer.Enter"}},
    // Nothing of ours under the pointer.
    {"Outside", {"Outer.Leave"}},
};

TEST_F(HoverRow, PointerMovesGiveTheFrameworkOrder) {
    const std::map<std::string, QPoint> places = {
        {"Outer", Inside(outer_, {300, 320})},
        {"Panel", Inside(panel_, {300, 250})},
        {"Radio", Inside(radio_)},
        {"Edit", Inside(edit_)},
        {"EditElsewhere", Inside(edit_, {60, 10})},
        {"Button", Inside(button_)},
        {"Disabled", Inside(disabled_)},
        {"Label", Inside(label_)},
        {"Bevel", Inside(bevel_)},
        {"ComboEdit", Inside(combo_->lineEdit())},
        {"ComboArrow", Inside(combo_, {combo_->width() - 4, combo_->height() / 2})},
        {"Outside", window_.mapToGlobal(QPoint(-50, -50))},
    };
    ASSERT_EQ(TMouseTracker::ControlAt(places.at("ComboArrow")), combo_);
    for (const PointerMove& move : kMoves) {
        SCOPED_TRACE(std::string("to ") + move.to);
        tracker_->PointerAt(places.at(move.to));
        EXPECT_EQ(Take(), move.expected);
    }
}

TEST_F(HoverRow, ColourButtonKnowsTheMouseIsOverIt) {
    tracker_->PointerOver(panel_);
    tracker_->PointerOver(button_);
    EXPECT_TRUE(button_->MouseOver());
    tracker_->PointerOver(panel_);
    EXPECT_FALSE(button_->MouseOver());
}

TEST_F(HoverRow, HeldButtonKeepsTheNotificationsOnItsControl) {
    tracker_->PointerAt(Inside(radio_));
    Take();
    QTest::mousePress(radio_, Qt::LeftButton, {}, {3, 3});
    tracker_->PointerAt(Inside(edit_));
    EXPECT_EQ(Take(), Events{}) << "the radio button holds the capture";
    EXPECT_EQ(tracker_->Control(), radio_);

    QTest::mouseRelease(radio_, Qt::LeftButton, {}, radio_->mapFromGlobal(Inside(edit_)));
    EXPECT_EQ(Take(), (Events{"Panel.Leave", "Radio.Leave", "Edit.Enter"}));
}

TEST_F(HoverRow, ControlsMovingUnderAStillPointerAreFoundWhenIdle) {
    const QPoint still = Inside(panel_, {300, 250});
    tracker_->PointerAt(still);
    Take();

    edit_->move(panel_->mapFromGlobal(still) - QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker_->Control() == edit_; }, 5000));
    EXPECT_EQ(Take(), (Events{"Panel.Leave", "Edit.Enter"}));

    edit_->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker_->Control() == panel_; }, 5000));
    EXPECT_EQ(Take(), (Events{"Edit.Leave", "Panel.Enter"}));

    // A control destroyed under the pointer is told nothing more.
    tracker_->PointerAt(Inside(radio_));
    Take();
    delete radio_;
    radio_ = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker_->Control() == panel_; }, 5000));
    EXPECT_EQ(Take(), (Events{"Panel.Enter"}));
}

TEST_F(HoverRow, RealPointerMovesAreFollowed) {
    QTest::mouseMove(&window_, window_.mapFromGlobal(Inside(panel_, {300, 250})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker_->Control() == panel_; }, 5000));
    Take();

    QTest::mouseMove(&window_, window_.mapFromGlobal(Inside(radio_)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker_->Control() == radio_; }, 5000));
    EXPECT_EQ(Take(), (Events{"Panel.Leave", "Panel.Enter", "Radio.Enter"}));

    QTest::mouseMove(&window_, window_.mapFromGlobal(Inside(button_)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker_->Control() == button_; }, 5000));
    EXPECT_EQ(Take(), (Events{"Panel.Leave", "Radio.Leave", "Button.Enter", "Panel.Enter"}));
    EXPECT_TRUE(button_->MouseOver());
}

TEST_F(HoverRow, AFailingHandlerGoesToTheErrorBoxAndTrackingGoesOn) {
    QStringList errors;
    SetErrorBoxHook([&](const QString& message) { errors << message; });
    radio_->OnMouseEnter = [](QObject*) { throw std::runtime_error("handler failed"); };

    tracker_->PointerOver(panel_);
    tracker_->PointerOver(radio_);
    EXPECT_EQ(errors.size(), 1);
    Take();
    tracker_->PointerOver(edit_);
    EXPECT_EQ(Take(), (Events{"Panel.Leave", "Radio.Leave", "Edit.Enter"}));
    SetErrorBoxHook(nullptr);
}

}  // namespace
